#include "anchored_canvas.h"

namespace rezizeza::ui {

QRect anchoredGeometry(const QRect& design, unsigned anchors, int dw, int dh) {
    QRect placed = design;
    const bool left = anchors & anchor::kLeft;
    const bool right = anchors & anchor::kRight;
    const bool top = anchors & anchor::kTop;
    const bool bottom = anchors & anchor::kBottom;
    if (left && right) {
        placed.setWidth(design.width() + dw);
    } else if (right) {
        placed.moveLeft(design.left() + dw);
    }
    if (top && bottom) {
        placed.setHeight(design.height() + dh);
    } else if (bottom) {
        placed.moveTop(design.top() + dh);
    }
    return placed;
}

AnchoredCanvas::AnchoredCanvas(QSize designSize, QSize minimumSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
    setMinimumSize(minimumSize);
    resize(designSize);
}

void AnchoredCanvas::place(QWidget* control, const QRect& design, unsigned anchors) {
    control->setParent(this);
    placements_.push_back({control, design, anchors});
    const int dw = width() - designSize_.width();
    const int dh = height() - designSize_.height();
    control->setGeometry(anchoredGeometry(design, anchors, dw, dh));
}

void AnchoredCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AnchoredCanvas::relayout() {
    const int dw = width() - designSize_.width();
    const int dh = height() - designSize_.height();
    for (const Placement& p : placements_) {
        p.control->setGeometry(anchoredGeometry(p.design, p.anchors, dw, dh));
    }
}

}  // namespace rezizeza::ui
