#include "imaging/JpegCodec.h"

#include "imaging/ExifOrientation.h"
#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

// libjpeg reports fatal errors through a callback that must not return: it long-jumps back
// into the function that called the library. Those functions keep only plain data in their
// frames (no destructors are skipped) and reach C++ objects through callbacks that return.

namespace {

struct ErrorManager {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
    bool Damaged; // a warning said picture data was lost
};

void OnFatalError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

// Warnings that mean pixels were lost: the data ends early or is corrupt, and the decoder
// fills the rest. Others (such as stray bytes between segments) lose nothing.
bool WarningLosesPixels(int code)
{
    return code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
           code == JWRN_MUST_RESYNC;
}

// Warnings are counted by the library and noted when they lose pixels; nothing is printed.
// A scan that sends again what earlier scans sent (an inconsistent progression) is damage:
// it is also how files with thousands of scans keep the decoder busy.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0) return;
    cinfo->err->num_warnings++;
    if (cinfo->err->msg_code == JWRN_BOGUS_PROGRESSION) (*cinfo->err->error_exit)(cinfo);
    if (WarningLosesPixels(cinfo->err->msg_code))
        reinterpret_cast<ErrorManager*>(cinfo->err)->Damaged = true;
}

// Each scan of a progressive picture passes over all of its blocks, and each refinement scan
// over every coefficient of its band in them: caps on both bound the decoding time, as
// libjpeg-turbo advises for files from anywhere. Common encoders write at most a dozen scans
// and refine each coefficient once or twice.
constexpr int kMaxScans = 40;
constexpr int kMaxRefinementsPerCoefficient = 3;

struct ScanMonitor {
    jpeg_progress_mgr Pub;
    int Scan;
    std::uint64_t RefinementVisits; // coefficient visits of the refinement scans so far
};

void StopDecoding(j_common_ptr cinfo, const char* why)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->Message, sizeof err->Message, "%s", why);
    std::longjmp(err->Jump, 1);
}

// Called before each step of reading; a new scan's parameters are known by then.
void OnProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    auto* m = reinterpret_cast<ScanMonitor*>(cinfo->progress);
    if (d->input_scan_number == m->Scan) return;
    m->Scan = d->input_scan_number;
    if (m->Scan > kMaxScans) StopDecoding(cinfo, "too many scans");
    if (!d->progressive_mode || d->Ah == 0 || d->Se == 0) return;
    std::uint64_t allBlocks = 0;
    for (int i = 0; i < d->num_components; ++i)
        allBlocks +=
            std::uint64_t(d->comp_info[i].width_in_blocks) * d->comp_info[i].height_in_blocks;
    for (int i = 0; i < d->comps_in_scan; ++i)
        m->RefinementVisits += std::uint64_t(d->cur_comp_info[i]->width_in_blocks) *
                               d->cur_comp_info[i]->height_in_blocks *
                               std::uint64_t(d->Se - d->Ss + 1);
    if (m->RefinementVisits > allBlocks * 63 * kMaxRefinementsPerCoefficient)
        StopDecoding(cinfo, "coefficients refined too often");
}

void InstallErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.Pub);
    err.Pub.error_exit = OnFatalError;
    err.Pub.emit_message = OnMessage;
    err.Message[0] = 0;
    err.Damaged = false;
}

enum class DecodeStatus { Ok, CodecError, TooLarge, OutOfMemory };

struct DecodeJob {
    const std::uint8_t* Data;
    std::size_t Size;
    int MinWidth, MinHeight;
    TBitmap32* Out; // nullptr: read the header only
    TJpegInfo Info;
    char Message[JMSG_LENGTH_MAX];
};

// Never throws: a failed allocation gives nullptr.
TColor32* AllocateBitmap(TBitmap32* out, int width, int height) noexcept
{
    try {
        out->SetSize(width, height);
        return out->Bits();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int ExifOrientationOf(j_decompress_ptr cinfo)
{
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            const int o = ReadExifOrientation(m->data, m->data_length);
            if (o != 1) return o;
        }
    }
    return 1;
}

// Picks the strongest DCT reduction whose output still covers the wanted size.
void ChooseScale(j_decompress_ptr cinfo, int minWidth, int minHeight)
{
    cinfo->scale_num = 1;
    cinfo->scale_denom = 1;
    if (minWidth <= 0 && minHeight <= 0) return;
    for (unsigned denom : {8u, 4u, 2u}) {
        cinfo->scale_denom = denom;
        jpeg_calc_output_dimensions(cinfo);
        if (int(cinfo->output_width) >= minWidth && int(cinfo->output_height) >= minHeight) return;
    }
    cinfo->scale_denom = 1;
}

// CMYK as Adobe writes it is stored inverted (0 = full ink).
inline TColor32 CmykToColor32(unsigned c, unsigned m, unsigned y, unsigned k, bool inverted)
{
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return Color32((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
}

DecodeStatus RunDecode(DecodeJob* job)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.Pub;
    InstallErrorManager(err);
    if (setjmp(err.Jump)) {
        std::snprintf(job->Message, sizeof job->Message, "%s", err.Message);
        const int code = err.Pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE
                   ? DecodeStatus::OutOfMemory
                   : DecodeStatus::CodecError;
    }
    jpeg_create_decompress(&cinfo);
    ScanMonitor monitor{};
    monitor.Pub.progress_monitor = OnProgress;
    cinfo.progress = &monitor.Pub;
    // Progressive pictures keep all coefficients in memory: bound them by the pixel limit.
    cinfo.mem->max_memory_to_use = long(std::min<std::int64_t>(
        PicturePixelLimit() * 4 * 2 + (std::int64_t(64) << 20), std::int64_t(LONG_MAX)));
    jpeg_mem_src(&cinfo, job->Data, static_cast<unsigned long>(job->Size));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);

    job->Info.Width = int(cinfo.image_width);
    job->Info.Height = int(cinfo.image_height);
    job->Info.Components = cinfo.num_components;
    job->Info.Orientation = ExifOrientationOf(&cinfo);
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeStatus::TooLarge;
    }
    if (job->Out == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeStatus::Ok;
    }

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo.dct_method = JDCT_ISLOW;
    int minW = job->MinWidth, minH = job->MinHeight;
    if (OrientationSwapsSides(job->Info.Orientation)) std::swap(minW, minH);
    ChooseScale(&cinfo, minW, minH);

    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width);
    const int height = int(cinfo.output_height);
    TColor32* pixels = AllocateBitmap(job->Out, width, height);
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeStatus::OutOfMemory;
    }
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk)
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             JDIMENSION(width) * 4, 1);
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        TColor32* row = pixels + std::size_t(cinfo.output_scanline) * std::size_t(width);
        if (!cmyk) {
            // Up to one MCU row per call: the rows go straight into the bitmap.
            JSAMPROW rows[16];
            const int count = std::min<int>(16, int(cinfo.output_height - cinfo.output_scanline));
            for (int i = 0; i < count; ++i)
                rows[i] = reinterpret_cast<JSAMPROW>(row + std::size_t(i) * std::size_t(width));
            jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count));
            continue;
        }
        jpeg_read_scanlines(&cinfo, cmykRow, 1);
        const JSAMPLE* s = cmykRow[0];
        for (int x = 0; x < width; ++x, s += 4)
            row[x] = CmykToColor32(s[0], s[1], s[2], s[3], inverted);
    }
    // The rows are complete; trailing damage after the last row does not matter.
    job->Info.Damaged = err.Damaged;
    jpeg_destroy_decompress(&cinfo);
    return DecodeStatus::Ok;
}

struct EncodeJob {
    const TBitmap32* Bitmap;
    int Quality;
    unsigned char* Buffer;
    unsigned long BufferSize;
    char Message[JMSG_LENGTH_MAX];
};

bool RunEncode(EncodeJob* job)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = &err.Pub;
    InstallErrorManager(err);
    if (setjmp(err.Jump)) {
        std::snprintf(job->Message, sizeof job->Message, "%s", err.Message);
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job->Buffer, &job->BufferSize);
    cinfo.image_width = JDIMENSION(job->Bitmap->Width());
    cinfo.image_height = JDIMENSION(job->Bitmap->Height());
    // 0xAARRGGBB in memory is B, G, R, A: the alpha byte is skipped.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job->Quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const TColor32* row = job->Bitmap->ScanLine(int(cinfo.next_scanline));
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(const_cast<TColor32*>(row))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

TJpegInfo RunDecodeOrThrow(const std::uint8_t* data, std::size_t size, TBitmap32* out, int minWidth,
                           int minHeight)
{
    if (data == nullptr || size == 0)
        throw EImageLoadError(TLoadFailure::NotAPicture, "empty JPEG data");
    DecodeJob job{data, size, minWidth, minHeight, out, {}, {}};
    const DecodeStatus status = RunDecode(&job);
    if (status == DecodeStatus::Ok) return job.Info;
    if (out != nullptr) out->SetSize(0, 0);
    switch (status) {
    case DecodeStatus::TooLarge:
        throw EImageLoadError(TLoadFailure::TooLarge, "JPEG picture too large", job.Info.Width,
                              job.Info.Height);
    case DecodeStatus::OutOfMemory:
        throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory for the JPEG picture");
    default:
        throw EImageLoadError(TLoadFailure::Damaged, std::string("damaged JPEG: ") + job.Message);
    }
}

} // namespace

TJpegInfo ReadJpegInfo(const std::uint8_t* data, std::size_t size)
{
    return RunDecodeOrThrow(data, size, nullptr, 0, 0);
}

TJpegInfo DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap32& out, int minWidth,
                     int minHeight)
{
    return RunDecodeOrThrow(data, size, &out, minWidth, minHeight);
}

bool EncodeJpeg(const TBitmap32& bitmap, int quality, QByteArray& out, QString* error)
{
    if (bitmap.Empty()) {
        if (error) *error = QStringLiteral("empty picture");
        return false;
    }
    EncodeJob job{&bitmap, std::clamp(quality, 1, 100), nullptr, 0, {}};
    const bool ok = RunEncode(&job);
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(job.Buffer), qsizetype(job.BufferSize));
    else if (error)
        *error = QString::fromLatin1(job.Message);
    std::free(job.Buffer);
    return ok;
}
