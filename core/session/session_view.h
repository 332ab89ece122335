// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rezizeza {

// The window showing what the session changed.
class SessionView {
  public:
    virtual ~SessionView() = default;

    // The session changed settings fields (restore, preset): the controls must show them.
    virtual void settingsChanged() = 0;
    // The session changed the chosen file or the loaded lines: label and preview must show them.
    virtual void fileChanged() = 0;
};

}  // namespace rezizeza
