/*
 * Shows the document's measuring ruler as six readings (start X and Y, the reach across and down,
 * the angle and the length) with a button that removes it. The readings come from the engine's
 * guides, either when the panel loads or when ShowRuler is called with the ruler's ends. With no
 * engine or no ruler, every reading shows only its caption.
 */
#include "app/panels/RulerPanel.h"

#include "app/WindowServices.h"
#include "app/tools/ToolInput.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// A label named for lookup by object name; its text is set later by ShowRuler.
QLabel* Reading(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TRulerPanel::TRulerPanel(TToolEnvironment& env, QWidget* parent)
    : TToolSettingsPanel(parent), FEnv(env)
{
    setObjectName(QStringLiteral("pnlPropRuler"));
    FHeading = Reading(this, "lblRuler");
    FHeading->setProperty("heading", true);
    lblRulerX = Reading(this, "lblRulerX");
    lblRulerY = Reading(this, "lblRulerY");
    lblRulerW = Reading(this, "lblRulerW");
    lblRulerH = Reading(this, "lblRulerH");
    lblRulerA = Reading(this, "lblRulerA");
    lblRulerD = Reading(this, "lblRulerD");
    btnRulerClear = new QToolButton(this);
    btnRulerClear->setObjectName(QStringLiteral("btnRulerClear"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(FHeading, 0, 0, 1, 2);
    grid->addWidget(lblRulerX, 1, 0);
    grid->addWidget(lblRulerY, 1, 1);
    grid->addWidget(lblRulerW, 2, 0);
    grid->addWidget(lblRulerH, 2, 1);
    grid->addWidget(lblRulerA, 3, 0);
    grid->addWidget(lblRulerD, 3, 1);
    grid->addWidget(btnRulerClear, 4, 0, 1, 2, Qt::AlignLeft);
    // Without an engine there is no ruler to clear, so the click does nothing.
    connect(btnRulerClear, &QToolButton::clicked, this, [this] {
        TImageDraw* engine = FEnv.Engine();
        if (!engine) return;
        engine->Guides().ClearRuler(); // the engine reports the change, which empties the readings
        FEnv.RepaintView();
    });
    ApplyLanguage();
    // Starts with empty readings until Load or the engine supplies a ruler.
    ShowRuler(false, {}, {});
}

bool TRulerPanel::AppliesTo(TShapeType kind, int) const { return kind == shRuler; }

// The passed values are not used: the ruler belongs to the document, so its ends are read from the
// engine's guides.
void TRulerPanel::Load(const TPanelValues&)
{
    const TImageDraw* engine = FEnv.Engine();
    if (engine)
        ShowRuler(engine->Guides().RulerEnabled(), engine->Guides().RulerP1(), engine->Guides().RulerP2());
    else
        ShowRuler(false, {}, {});
}

void TRulerPanel::ApplyLanguage()
{
    FHeading->setText(LangText(Txt::ToolRuler));
    btnRulerClear->setText(LangText(Txt::ClearRuler));
}

QString RulerAngleText(TPoint p1, TPoint p2)
{
    return QString::number(TGuidesRuler::RulerAngle(p1, p2), 'f', 1);
}

QString RulerLengthText(TPoint p1, TPoint p2)
{
    // Rounds twice. A length of 1234.5678 becomes 1234.6 at five significant digits and then shows
    // as 1234.60; 0.123456 becomes 0.12346 and shows as 0.12.
    const double rounded = QString::number(TGuidesRuler::RulerLength(p1, p2), 'g', 5).toDouble();
    return QString::number(rounded, 'f', 2);
}

void TRulerPanel::ShowRuler(bool exists, TPoint p1, TPoint p2)
{
    const auto show = [](QLabel* label, const char* caption, const QString& value) {
        label->setText(QLatin1String(caption) + value);
    };
    if (!exists) {
        for (auto [label, caption] : {std::pair{lblRulerX, "X: "}, std::pair{lblRulerY, "Y: "},
                                      std::pair{lblRulerW, "W: "}, std::pair{lblRulerH, "H: "},
                                      std::pair{lblRulerA, "A: "}, std::pair{lblRulerD, "D: "}})
            show(label, caption, QString());
        return;
    }
    show(lblRulerX, "X: ", QString::number(p1.X));
    show(lblRulerY, "Y: ", QString::number(p1.Y));
    // W and H are signed: from (10, 20) to (40, 5) the panel shows W: 30 and H: -15.
    show(lblRulerW, "W: ", QString::number(p2.X - p1.X));
    show(lblRulerH, "H: ", QString::number(p2.Y - p1.Y));
    show(lblRulerA, "A: ", RulerAngleText(p1, p2) + u'°');
    show(lblRulerD, "D: ", RulerLengthText(p1, p2));
}
