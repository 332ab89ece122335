// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace rezizeza {

// A failure at the edge of the core; turned into German text only by germanMessage().
struct Error {
    enum class Kind {
        FileMissing,           // subject: the file's native path
        NotRegularFile,        // subject: the file's native path
        ReadFailed,            // subject: path, code: errno
        WriteFailed,           // subject: path, code: errno
        TargetNotRegularFile,  // subject: the path a write would replace
        TargetIsAddressFile,   // subject: the path a write would replace
        ColumnTooLarge,        // subject: the client field's name as the message spells it
        NoSeparator,           // the lines were read without a separator
        Cancelled,             // the user cancelled a dialog: nothing to say
        SettingValueCut,       // subject: the settings file, code: the bytes a value may hold
        NoRecipients,          // a save would write no record: nothing was written
    };
    Kind kind;
    std::string subject;
    int code = 0;
};

// Either a value or an Error; a caller that drops one unchecked gets a warning.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<T>(state_); }
    const T& value() const { return std::get<T>(state_); }
    const Error& error() const { return std::get<Error>(state_); }

  private:
    std::variant<T, Error> state_;
};

struct Done {};
using Status = Result<Done>;

}  // namespace rezizeza
