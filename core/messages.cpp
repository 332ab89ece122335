// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include <cerrno>
#include <cstring>

namespace rezizeza {

std::string germanReason(int errnoValue) {
    switch (errnoValue) {
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case ENOENT:
            return "Datei oder Ordner nicht vorhanden";
        case ENOTDIR:
            return "Ein Teil des Pfades ist kein Ordner";
        case EISDIR:
            return "Das Ziel ist ein Ordner";
        case ENOSPC:
            return "Kein Speicherplatz mehr auf dem Datenträger";
        case EDQUOT:
            return "Speicherkontingent überschritten";
        case EFBIG:
            return "Die Datei ist zu groß";
        case EROFS:
            return "Der Datenträger ist schreibgeschützt";
        case EIO:
            return "Ein-/Ausgabefehler";
        case ENAMETOOLONG:
            return "Dateiname zu lang";
        case EMFILE:
        case ENFILE:
            return "Zu viele offene Dateien";
        case ENOMEM:
            return "Nicht genug Arbeitsspeicher";
        case ELOOP:
            return "Zu viele symbolische Verknüpfungen";
        default:
            return "Systemfehler " + std::to_string(errnoValue) + " (" + std::strerror(errnoValue) +
                   ")";
    }
}

std::string germanMessage(const Error& error) {
    switch (error.kind) {
        case Error::Kind::FileMissing:
            return "Datei " + error.subject + " ist nicht vorhanden";
        case Error::Kind::NotRegularFile:
            return "Datei " + error.subject +
                   " ist keine gewöhnliche Datei und kann nicht eingelesen werden";
        case Error::Kind::ReadFailed:
            return "Datei " + error.subject +
                   " konnte nicht gelesen werden: " + germanReason(error.code);
        case Error::Kind::WriteFailed:
            return error.subject + " konnte nicht gespeichert werden: " + germanReason(error.code);
        case Error::Kind::TargetNotRegularFile:
            return error.subject +
                   " konnte nicht gespeichert werden: Das Ziel ist keine gewöhnliche Datei";
        case Error::Kind::TargetIsAddressFile:
            return error.subject +
                   " konnte nicht gespeichert werden: Das Ziel ist die eingelesene Adressdatei";
        case Error::Kind::ColumnTooLarge:
            return "Eintrag in " + error.subject + " zu groß, so viele Spalten gibt es nicht";
    }
    return {};
}

}  // namespace rezizeza
