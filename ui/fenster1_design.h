// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <span>

namespace rezizeza::ui {

enum class ControlKind {
    PushButton,
    Label,
    LabelRight,
    LabelWrapped,
    LineEdit,
    Popup,
    ListBox,
    CheckBox
};

// One control of the main window as designed: position and size in the 839 × 528 content area.
struct ControlDesign {
    const char* name;
    ControlKind kind;
    QRect geometry;
    unsigned anchors;
    const char* text;     // UTF-8; empty for none
    int pixelSize;        // design points taken as pixels; 0: the kind's default size
    const char* toolTip;  // UTF-8; empty for none
};

inline constexpr QSize kFenster1DesignSize{839, 528};
inline constexpr QSize kFenster1MinimumSize{806, 512};

// The 38 designed controls in creation order, then those added beside them.
std::span<const ControlDesign> fenster1Controls();

}  // namespace rezizeza::ui
