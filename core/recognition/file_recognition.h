// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "error.h"
#include "recognition/layout_recognition.h"
#include "settings/import_settings.h"

namespace rezizeza {

// Recognises the layout of a file from its first part, so that a huge file costs no more than
// a small one. Fails as reading the address file fails.
Result<Recognition> recogniseFile(const std::filesystem::path& file);

// Puts what was recognised into the settings: every field it covers is set, a column it did
// not find is cleared rather than kept from before.
void applyRecognition(const Recognition& found, ImportSettings& settings);

}  // namespace rezizeza
