#include "platform/windows/autostart_registry.hpp"

#include <algorithm>
#include <array>

namespace plumwick {

namespace {

// The mark Explorer reads as "approved".
constexpr std::array<uint8_t, 12> kApproved{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool is_string_type(RegistryValueType type) {
    return type == RegistryValueType::string || type == RegistryValueType::expand_string ||
           type == RegistryValueType::multi_string;
}

// A mark of at least 8 bytes whose last 8 are not all zero means the user
// switched the entry off in the system's start-up settings.
bool vetoes(const std::vector<uint8_t>& mark) {
    if (mark.size() < 8) return false;
    return std::any_of(mark.end() - 8, mark.end(), [](uint8_t b) { return b != 0; });
}

Error with_context(std::string_view context, const Error& error) {
    return Error{std::string(context) + ": " + error.message};
}

} // namespace

RegistryAutostart::RegistryAutostart(CurrentUserRegistry& registry, std::string entry_name, std::string program_path,
                                     std::vector<std::string> arguments)
    : registry_(registry),
      entry_name_(std::move(entry_name)),
      program_path_(std::move(program_path)),
      arguments_(std::move(arguments)) {}

std::string RegistryAutostart::command_line() const {
    std::string line = program_path_ + " ";
    for (size_t i = 0; i < arguments_.size(); ++i) {
        if (i > 0) line += ' ';
        line += arguments_[i];
    }
    return line;
}

Status RegistryAutostart::enable() {
    auto run = registry_.open(kRunKey, RegistryAccess::set_value);
    if (!run) return with_context("cannot open the run key", run.error());
    if (Status written = (*run)->set_string(entry_name_, command_line()); !written)
        return with_context("cannot write the run entry", written.error());

    // Older systems have no approval key; the run entry alone is enough there.
    auto approved = registry_.open(kStartupApprovedRunKey, RegistryAccess::set_value);
    if (!approved) return success();
    if (Status written = (*approved)->set_binary(entry_name_, kApproved); !written)
        return with_context("cannot write the start-up approval", written.error());
    return success();
}

Status RegistryAutostart::disable() {
    auto run = registry_.open(kRunKey, RegistryAccess::set_value);
    if (!run) return with_context("cannot open the run key", run.error());
    if (Status deleted = (*run)->delete_value(entry_name_); !deleted)
        return with_context("cannot delete the run entry", deleted.error());
    return success();
}

Result<bool> RegistryAutostart::is_enabled() {
    auto run = registry_.open(kRunKey, RegistryAccess::read);
    if (!run) return with_context("cannot open the run key", run.error());
    auto entry = (*run)->value(entry_name_);
    if (!entry || !is_string_type(entry->type)) return false;

    auto approved = registry_.open(kStartupApprovedRunKey, RegistryAccess::read);
    if (!approved) return true;
    auto mark = (*approved)->value(entry_name_);
    return !(mark && vetoes(mark->data));
}

} // namespace plumwick
