// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/client_file.h"

#include "files/atomic_file.h"
#include "files/file_identity.h"
#include "output/setting_mistakes.h"

namespace rezizeza {

Result<ClientFilePlan> planClientFile(const ImportSettings& settings, const LoadedLines& loaded) {
    ClientFilePlan plan;
    plan.startMarkerLines = startMarkerOf(settings).markedLinesIn(loaded.zeilen);
    plan.startLine = plan.startMarkerLines.last.value_or(0);
    plan.rules = recordRulesOf(settings);
    // A refusal from the rules, the loaded column count and the separator is returned instead of a
    // plan, so nothing is planned for settings that cannot be saved.
    if (auto refused = saveRefusal(plan.rules, loaded.anz_spalten, loaded.trennzeichen)) {
        return *refused;
    }
    return plan;
}

Result<RecordCounts> writeClientFile(const std::filesystem::path& target, const LoadedLines& loaded,
                                     const ClientFilePlan& plan, FileIo& io) {
    // Checked before the atomic file is created, so a target that is the source leaves no
    // unfinished file behind.
    if (Status refused = refuseToOverwriteSource(target, loaded.source); !refused) {
        return refused.error();
    }
    Result<AtomicFile> file = AtomicFile::create(target, io);
    if (!file) return file.error();
    const RecordCounts counts =
        appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes, plan.rules,
                            plan.startLine, file.value());
    // An empty list never replaces one: the unfinished file goes, an existing one stays.
    if (counts.written == 0) return Error{Error::Kind::NoRecipients, {}};
    // Only a committed file takes the target's place; a failed commit returns its error and no
    // counts.
    if (Status committed = file.value().commit(); !committed) return committed.error();
    return counts;
}

}  // namespace rezizeza
