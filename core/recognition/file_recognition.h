// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "error.h"
#include "lines/line_store.h"
#include "recognition/layout_recognition.h"
#include "settings/import_settings.h"

namespace rezizeza {

// Recognises the layout of a file from its first part, so that a huge file costs no more than
// a small one. The start marker is a text that only the header line holds: in a file longer
// than its first part, the whole header line, which settleStartMarker() can shorten once every
// line was read. Fails as reading the address file fails.
Result<Recognition> recogniseFile(const std::filesystem::path& file);

// After the file was read with the recognised settings: the start marker becomes the first of
// the marker choices that only one of `lines` holds, the whole header line when none does.
void settleStartMarker(Recognition& found, const LineStore& lines);

// After the file was read with the recognised settings: the header line becomes `startLine`,
// the line the start-marker rule picked among the lines as read, which is what the user sees.
void locateHeaderLine(Recognition& found, std::size_t startLine);

// The encoding the file seems to have when `chosen` plainly cannot be right; nothing otherwise,
// also when the file cannot be read.
std::optional<std::int64_t> seemingEncoding(const std::filesystem::path& file, std::int64_t chosen);

// Puts what was recognised into the settings: every field it covers is set, a column it did
// not find is cleared rather than kept from before. A file without header keeps the columns
// and the switches that go with them: nothing in it tells them.
void applyRecognition(const Recognition& found, ImportSettings& settings);

}  // namespace rezizeza
