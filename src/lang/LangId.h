#pragma once
// The address of an interface text in the language table: its section and its index there.
// Code names its texts through the generated "lang/Texts.h" (Txt::Name), never by number.
struct TLangId {
    int Section = -1;
    int Index = -1;
    friend constexpr bool operator==(const TLangId&, const TLangId&) = default;
};
