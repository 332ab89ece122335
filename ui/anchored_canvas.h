// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace rezizeza::ui {

// Window edges a control follows when the window is resized.
namespace anchor {
inline constexpr unsigned kLeft = 1;
inline constexpr unsigned kTop = 2;
inline constexpr unsigned kRight = 4;
inline constexpr unsigned kBottom = 8;
}  // namespace anchor

// Where a control designed at `design` stands when the window is dw wider and dh higher than
// designed: anchored on both sides it stretches, on the far side only it moves, else it stays.
QRect anchoredGeometry(const QRect& design, unsigned anchors, int dw, int dh);

// A window's content area whose controls keep their design positions and follow the edges
// they are anchored to.
class AnchoredCanvas : public QWidget {
  public:
    AnchoredCanvas(QSize designSize, QSize minimumSize, QWidget* parent = nullptr);

    void place(QWidget* control, const QRect& design, unsigned anchors);
    QSize sizeHint() const override { return designSize_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Placement {
        QWidget* control;
        QRect design;
        unsigned anchors;
    };
    QRect placedGeometry(const Placement& p) const;

    QSize designSize_;
    std::vector<Placement> placements_;
};

}  // namespace rezizeza::ui
