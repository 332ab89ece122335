// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/recipient_list.h"

#include "output/client_file.h"

namespace rezizeza {
namespace {

// Keeps the records as a save would write them, noting where each starts.
class CapturingSink {
  public:
    explicit CapturingSink(RecipientList& list) : list_(list) {}

    // Each call is one record. Its start is noted before the resize, and the pointer it returns
    // holds only until the next call, because resize may move the buffer.
    char* extend(std::size_t size) {
        const std::size_t start = list_.records.size();
        list_.starts.push_back(start);
        list_.records.resize(start + size);
        return list_.records.data() + start;
    }

  private:
    RecipientList& list_;
};

}  // namespace

std::string_view RecipientList::record(std::size_t i) const {
    // A record ends where the next one starts, or at the end of `records` for the last one; the -
    // 1 drops its one-byte line end. i must be below size().
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : records.size();
    return std::string_view(records).substr(starts[i], end - starts[i] - 1);
}

RecipientList listRecipients(const ImportSettings& settings, const LoadedLines& loaded,
                             const std::atomic<bool>& stop) {
    RecipientList list;
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    if (!plan) {
        // With the columns rejected, nothing is taken, but the header line is still found from the
        // start marker.
        list.headerLine = findStartLine(loaded.zeilen, startMarkerOf(settings));
        list.rejected = plan.error();
        return list;
    }
    list.headerLine = plan.value().startLine;
    ClientRecords records(loaded.trennzeichen, loaded.quotes, plan.value().rules);
    CapturingSink sink(list);
    // takeLines returns false when it stopped early.
    list.stopped = !takeLines(
        records, loaded.zeilen, list.headerLine, sink,
        [&](std::size_t line, LeftOutReason reason) {
            // Rows are appended in the order takeLines reports them.
            list.leftOut.push_back({line, reason});
        },
        stop);
    list.counts = records.counts();
    return list;
}

}  // namespace rezizeza
