/*
 * The free shape's editing panel, made of a row of node buttons and a row of control-mode buttons
 * with drawn icons. SetState, called from outside, checks and enables the buttons under a signal
 * blocker so that it sends nothing back. The node buttons are enabled only in point-drag mode, and
 * all but add-node also need a selected node. User clicks leave as signals, and ApplyLanguage sets
 * the caption and the tooltips.
 */
#include "app/panels/FreeShapePanel.h"

#include "app/WindowIcons.h"
#include "app/WindowServices.h"
#include "lang/Texts.h"
#include "shapes/ImgShape.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// These refer to the shared icon colours, so the icons follow them.
const QColor& Ink = kIconInk;
const QColor& Accent = kIconAccent;
const QColor Warn(0xC8, 0x3C, 0x3C);

// A 5-pixel square centred on the point.
void Node(QPainter& p, QPointF at, const QColor& fill)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(fill);
    p.drawRect(QRectF(at.x() - 2.5, at.y() - 2.5, 5, 5));
}

// A dotted line from the node to a small white circle at the handle's end.
void Handle(QPainter& p, QPointF node, QPointF handle)
{
    p.setPen(QPen(Ink, 0.8, Qt::DotLine));
    p.drawLine(node, handle);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(handle, 2, 2);
}

// The curve from (3,18) to (21,18) that most icons share.
void Arc(QPainter& p)
{
    QPainterPath path(QPointF(3, 18));
    path.cubicTo(QPointF(6, 6), QPointF(18, 6), QPointF(21, 18));
    p.setPen(QPen(Ink, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The arc with its node and a mark of two strokes beside it.
QIcon MarkedNodeIcon(const QColor& mark, QLineF first, QLineF second)
{
    // The mark is drawn after the node, so it lies on top. The add button passes a plus and the
    // delete button a cross.
    return DrawnIcon([&](QPainter& p) {
        Arc(p);
        Node(p, QPointF(12, 9), Accent);
        p.setPen(QPen(mark, 1.8));
        p.drawLine(first);
        p.drawLine(second);
    });
}

QIcon SmoothIcon()
{
    // The handles are drawn before the node, so the node's square covers the inner ends of the
    // handle lines.
    return DrawnIcon([](QPainter& p) {
        Arc(p);
        Handle(p, QPointF(12, 9), QPointF(4, 9));
        Handle(p, QPointF(12, 9), QPointF(20, 9));
        Node(p, QPointF(12, 9), QColor(0x50, 0xC8, 0x50));
    });
}

QIcon CornerIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.4));
        p.drawLine(QPointF(3, 20), QPointF(12, 6));
        p.drawLine(QPointF(12, 6), QPointF(21, 20));
        Handle(p, QPointF(12, 6), QPointF(6, 3));
        Handle(p, QPointF(12, 6), QPointF(20, 8));
        Node(p, QPointF(12, 6), QColor(0x87, 0xCE, 0xEB));
    });
}

QIcon RetractIcon()
{
    return DrawnIcon([](QPainter& p) {
        Arc(p);
        p.setPen(QPen(Accent, 1.4));
        p.drawLine(QPointF(4, 4), QPointF(9, 8));
        p.drawLine(QPointF(20, 4), QPointF(15, 8));
        Node(p, QPointF(12, 9), QColor(0x87, 0xCE, 0xEB));
    });
}

QIcon TransformIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 6, 16, 14));
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        for (QPointF c : {QPointF(4, 6), QPointF(20, 6), QPointF(4, 20), QPointF(20, 20)})
            p.drawEllipse(c, 2, 2);
        p.setBrush(QColor(0x50, 0xC8, 0x50));
        p.drawEllipse(QPointF(12, 2), 2, 2);
    });
}

QIcon NodesIcon()
{
    return DrawnIcon([](QPainter& p) {
        Arc(p);
        Node(p, QPointF(3, 18), QColor(0xFF, 0xFF, 0x00));
        Node(p, QPointF(21, 18), QColor(0xFF, 0xFF, 0x00));
        Handle(p, QPointF(3, 18), QPointF(6, 6));
    });
}

QIcon SkewIcon()
{
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(0xDD, 0xE6, 0xF0));
        p.drawPolygon(QPolygonF{QPointF(8, 7), QPointF(21, 7), QPointF(16, 19), QPointF(3, 19)});
        p.setPen(QPen(Accent, 1.4));
        p.drawLine(QPointF(9, 3), QPointF(19, 3));
        p.drawLine(QPointF(17, 1.5), QPointF(19, 3));
        p.drawLine(QPointF(17, 4.5), QPointF(19, 3));
    });
}

// The control modes of the mode buttons, in their order.
constexpr int kModeValues[] = {cmResizeRotate, cmPointDrag, cmSkew};

// Buttons are shown at 24x24. Only add-node and the mode buttons are made checkable.
QToolButton* Button(QWidget* parent, const char* name, const QIcon& icon, bool checkable = false)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    return button;
}

} // namespace

TFreeShapePanel::TFreeShapePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPropFreeShape"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FCaption = new QLabel(this);
    layout->addWidget(FCaption);

    auto* nodes = new QHBoxLayout;
    nodes->setSpacing(2);
    FAddNode = Button(this, "sbFreeShapeAddNode",
                      MarkedNodeIcon(Accent, QLineF(18, 2, 18, 8), QLineF(15, 5, 21, 5)), true);
    FDeleteNode = Button(this, "sbFreeShapeDeleteNode",
                         MarkedNodeIcon(Warn, QLineF(16, 2, 21, 7), QLineF(21, 2, 16, 7)));
    FSmooth = Button(this, "sbFreeShapeSetCommonTangent", SmoothIcon());
    FCorner = Button(this, "sbFreeShapeSetSingleTangent", CornerIcon());
    FRetract = Button(this, "sbFreeShapeHideTangent", RetractIcon());
    for (QToolButton* b : {FAddNode, FDeleteNode, FSmooth, FCorner, FRetract})
        nodes->addWidget(b);
    nodes->addStretch(1);
    layout->addLayout(nodes);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(2);
    // Each button's id in the group is its control mode from kModeValues, so idClicked delivers
    // the mode directly. The group also keeps exactly one mode checked.
    auto* group = new QButtonGroup(this);
    const char* names[] = {"sbFreeShapeControlMode1", "sbFreeShapeControlMode2",
                           "sbFreeShapeControlMode4"};
    const QIcon icons[] = {TransformIcon(), NodesIcon(), SkewIcon()};
    // FModes, names, icons and kModeValues must all have three entries in the same order.
    for (std::size_t i = 0; i < FModes.size(); ++i) {
        FModes[i] = Button(this, names[i], icons[i], true);
        group->addButton(FModes[i], kModeValues[i]);
        modes->addWidget(FModes[i]);
    }
    modes->addStretch(1);
    layout->addLayout(modes);

    connect(FAddNode, &QToolButton::toggled, this, [this](bool on) {
        // SetState blocks this panel's signals, not the button's, so setChecked there still
        // reaches this lambda; the check stops it from emitting addNodeToggled.
        if (!signalsBlocked()) emit addNodeToggled(on);
    });
    connect(FDeleteNode, &QToolButton::clicked, this, &TFreeShapePanel::deleteNodesChosen);
    connect(FSmooth, &QToolButton::clicked, this, [this] { emit smoothChosen(true); });
    connect(FCorner, &QToolButton::clicked, this, [this] { emit smoothChosen(false); });
    connect(FRetract, &QToolButton::clicked, this, &TFreeShapePanel::retractChosen);
    // idClicked fires only on user clicks, so the checks made by SetState send no mode back.
    connect(group, &QButtonGroup::idClicked, this, &TFreeShapePanel::controlModeChosen);
}

void TFreeShapePanel::SetState(int controlMode, bool nodeSelected, bool addingNode)
{
    // The blocker unblocks the panel's signals when SetState returns.
    const QSignalBlocker blocker(this);
    // Only point-drag mode enables node editing. In cmSkew, for example, all five node buttons are
    // disabled and add-node is unchecked.
    const bool nodes = controlMode == cmPointDrag;
    FAddNode->setEnabled(nodes);
    // Add-node shows as checked only in node mode, whatever addingNode says.
    FAddNode->setChecked(nodes && addingNode);
    for (QToolButton* b : {FDeleteNode, FSmooth, FCorner, FRetract})
        b->setEnabled(nodes && nodeSelected);
    for (std::size_t i = 0; i < FModes.size(); ++i)
        FModes[i]->setChecked(kModeValues[i] == controlMode);
}

void TFreeShapePanel::ApplyLanguage()
{
    FCaption->setText(LangText(Txt::Nodes));
    FCaption->setToolTip(LangText(Txt::NodesHint));
    FAddNode->setToolTip(LangText(Txt::AddNode));
    FDeleteNode->setToolTip(LangText(Txt::DeleteNodes));
    FSmooth->setToolTip(LangText(Txt::SmoothNodes));
    FCorner->setToolTip(LangText(Txt::CornerNodes));
    FRetract->setToolTip(LangText(Txt::RetractHandles));
    static constexpr TLangId kModeTexts[] = {Txt::ResizeRotate, Txt::EditNodes, Txt::Skew};
    // The text table must have one entry per mode button; a mismatch stops the build.
    static_assert(std::size(kModeTexts) == std::tuple_size_v<decltype(FModes)>);
    for (std::size_t i = 0; i < FModes.size(); ++i)
        FModes[i]->setToolTip(LangText(kModeTexts[i]));
}
