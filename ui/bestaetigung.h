// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace rezizeza::ui {

// "Script ausgeführt", shown modally after REZIZEZA.TAB was written.
class Bestaetigung : public QDialog {
  public:
    explicit Bestaetigung(QWidget* parent = nullptr);

  private:
    void pbOK_Action();
};

}  // namespace rezizeza::ui
