// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rezizeza {

// The window showing what the session changed.
class SessionView {
  public:
    virtual ~SessionView() = default;

    // The session changed settings fields (restore, preset): the controls must show them.
    virtual void settingsChanged() = 0;
    // The session changed the chosen file or what a save would do: label and status show them.
    virtual void fileChanged() = 0;
    // The loaded lines are about to change: nothing may read them until linesReplaced().
    virtual void linesAboutToChange() = 0;
    // A read replaced the loaded lines: the preview starts over.
    virtual void linesReplaced() = 0;
};

}  // namespace rezizeza
