// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace rezizeza::ui {

// What the program is for. Not modal; at most one at a time.
class About : public QDialog {
    Q_OBJECT

  public:
    // Builds the window if none is open and brings it to the front.
    static About* showInstance();

  private:
    About();
    void PushButton1_Action();
};

}  // namespace rezizeza::ui
