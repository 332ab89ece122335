// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/client_file.h"

#include "files/atomic_file.h"
#include "files/file_identity.h"
#include "output/setting_mistakes.h"

namespace rezizeza {

Result<ClientFilePlan> planClientFile(const ImportSettings& settings, const LoadedLines& loaded) {
    ClientFilePlan plan;
    plan.startLine = findStartLine(loaded.zeilen, startMarkerOf(settings));
    plan.columns = columnNumbersOf(settings);
    plan.splitIbans = settings.ibanZerlegen;
    if (auto refused = saveRefusal(plan.columns, loaded.anz_spalten, loaded.trennzeichen)) {
        return *refused;
    }
    return plan;
}

Result<RecordCounts> writeClientFile(const std::filesystem::path& target, const LoadedLines& loaded,
                                     const ClientFilePlan& plan, FileIo& io) {
    if (Status refused = refuseToOverwriteSource(target, loaded.source); !refused) {
        return refused.error();
    }
    Result<AtomicFile> file = AtomicFile::create(target, io);
    if (!file) return file.error();
    const RecordCounts counts =
        appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes, plan.columns,
                            plan.splitIbans, plan.startLine, file.value());
    if (Status committed = file.value().commit(); !committed) return committed.error();
    return counts;
}

}  // namespace rezizeza
