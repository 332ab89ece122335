// SPDX-License-Identifier: GPL-3.0-or-later
#include "anchored_canvas.h"

namespace rezizeza::ui {

// Example: with design (10,20,100,30) and dw 50, left and right give width 150, right alone moves
// the left edge to 60, and left alone or no anchor keeps it; dh works the same way for top and
// bottom.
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

// designSize_ is the reference every delta is measured from; the canvas starts at that size.
AnchoredCanvas::AnchoredCanvas(QSize designSize, QSize minimumSize, QWidget* parent)
    : QWidget(parent), designSize_(designSize) {
    setMinimumSize(minimumSize);
    resize(designSize);
}

// Reparents the control, records it and places it at once for the current size.
void AnchoredCanvas::place(QWidget* control, const QRect& design, unsigned anchors) {
    control->setParent(this);
    placements_.push_back({control, design, anchors});
    control->setGeometry(placedGeometry(placements_.back()));
}

void AnchoredCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each control is recomputed from its design rectangle, not from its last geometry, so
    // repeated resizes never drift.
    for (const Placement& p : placements_) p.control->setGeometry(placedGeometry(p));
}

QRect AnchoredCanvas::placedGeometry(const Placement& p) const {
    // The deltas are negative when the canvas is smaller than designed, so stretched controls
    // shrink and far-anchored ones move back.
    return anchoredGeometry(p.design, p.anchors, width() - designSize_.width(),
                            height() - designSize_.height());
}

}  // namespace rezizeza::ui
