/*
 * Writes, reads and removes a per-user autostart desktop entry. enable builds the entry text with
 * desktop_autostart_entry, whose Exec value comes from desktop_exec_argument. It installs that
 * text through replace_file, which writes a fresh temporary file beside the target and renames it
 * over. is_enabled treats a missing file as off and otherwise asks desktop_entry_switched_on,
 * which scans only the [Desktop Entry] group for the two switch-off marks. File-system failures
 * become Error texts naming the path and the system message.
 */
#include "autostart/autostart_desktop_entry.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

namespace plumwick {

namespace fs = std::filesystem;

namespace {

std::string_view trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // Both ends are searched with the same set, so once first is found the last position exists
    // too; "  a\t" gives "a".
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

Error io_error(std::string_view what, const fs::path& path, const std::error_code& code) {
    return Error{std::string(what) + " " + path.string() + ": " + code.message()};
}

// A temporary name beside the target, so the final rename stays on one file system.
fs::path temporary_beside(const fs::path& target) {
    // Seeded once per process; 16 hex digits of its output make name clashes unlikely, and the "x"
    // open mode turns any clash into an error.
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(generator()));
    // For autostart/pet.desktop this gives a hidden file such as
    // autostart/.pet.desktop.0123456789abcdef.
    return target.parent_path() / ("." + target.filename().string() + suffix);
}

Status write_whole_file(const fs::path& path, std::string_view content) {
    // "x": fail rather than reuse a file someone else made under this name.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return io_error("cannot create", path, std::error_code(errno, std::generic_category()));
    bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // errno is saved before fclose can change it, and a close failure counts only when the write
    // itself worked, so the first error is the one reported.
    int error = ok ? 0 : errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) return io_error("cannot write", path, std::error_code(error, std::generic_category()));
    return success();
}

// The new content appears under `target` whole or not at all.
Status replace_file(const fs::path& target, std::string_view content) {
    const fs::path temporary = temporary_beside(target);
    if (Status written = write_whole_file(temporary, content); !written) {
        std::error_code ignored;
        // The partial temporary is removed with its own error ignored, so the write error is what
        // comes back.
        fs::remove(temporary, ignored);
        return written;
    }
    std::error_code code;
    // rename replaces an existing target in one step, so readers see either the old entry or the
    // new one.
    fs::rename(temporary, target, code);
    if (code) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return io_error("cannot replace", target, code);
    }
    return success();
}

} // namespace

std::string desktop_exec_argument(std::string_view program_path) {
    // Inside a quoted argument, ", `, $ and \ take a backslash; % is doubled
    // because it starts field codes. Then the string escapes of every value
    // apply on top, so each backslash is written twice.
    std::string quoted = "\"";
    for (char c : program_path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A path /opt/100%/pet comes out as "/opt/100%%/pet".
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';

    std::string value;
    for (char c : quoted) {
        switch (c) {
        // Traced: a path a$b becomes "a\$b" in the first pass and "a\\$b" here.
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c;
        }
    }
    return value;
}

std::string desktop_autostart_entry(std::string_view name, std::string_view icon, std::string_view program_path) {
    std::ostringstream entry;
    entry << "[Desktop Entry]\n"
          << "Type=Application\n"
          << "Name=" << name << "\n"
          << "Exec=" << desktop_exec_argument(program_path) << "\n"
          << "Icon=" << icon << "\n"
          << "Terminal=false\n"
          << "X-GNOME-Autostart-enabled=true\n";
    return entry.str();
}

bool desktop_entry_switched_on(std::string_view entry_text) {
    bool in_main_group = false;
    std::istringstream lines{std::string(entry_text)};
    for (std::string raw; std::getline(lines, raw);) {
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Each group header switches scanning on or off, so keys under any other group are
            // ignored.
            in_main_group = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!in_main_group || equals == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        if (key == "Hidden" && value == "true") return false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") return false;
    }
    // With no switch-off mark, including for an empty text, the entry counts as on.
    return true;
}

DesktopEntryAutostart::DesktopEntryAutostart(Config config) : config_(std::move(config)) {}

fs::path DesktopEntryAutostart::entry_path() const { return config_.folder / (config_.app_id + ".desktop"); }

Result<bool> DesktopEntryAutostart::is_enabled() {
    const fs::path path = entry_path();
    std::error_code code;
    // A missing entry simply means off; only a failed lookup is an error.
    if (!fs::exists(path, code)) {
        if (code) return io_error("cannot look for", path, code);
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    if (!file.is_open() || file.bad())
        return io_error("cannot read", path, std::error_code(errno, std::generic_category()));
    return desktop_entry_switched_on(text);
}

Status DesktopEntryAutostart::enable() {
    std::error_code code;
    // create_directories also succeeds when the folder already exists, so this only fails on a
    // real error.
    fs::create_directories(config_.folder, code);
    if (code) return io_error("cannot create", config_.folder, code);
    return replace_file(entry_path(),
                        desktop_autostart_entry(config_.name, config_.app_id, config_.program_path));
}

Status DesktopEntryAutostart::disable() {
    const fs::path path = entry_path();
    std::error_code code;
    // remove returns false without an error code when no file was there, which falls through to
    // the failure below.
    if (fs::remove(path, code)) return success();
    if (code) return io_error("cannot remove", path, code);
    return Error{"there is no autostart entry to remove: " + path.string()};
}

} // namespace plumwick
