// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenuBar>
#include <QString>

class QAction;

namespace rezizeza::ui {

// The program's menu bar: "Ablage" and "Bearbeiten". Items are found by their names; the
// commands of "Ablage" are bound by the main window and the application.
class Menue : public QMenuBar {
  public:
    explicit Menue(QWidget* parent = nullptr);

    QAction* item(const QString& name) const;

  private:
    void Untitled1();
    void Untitled2();
    void updateEditItems();
};

}  // namespace rezizeza::ui
