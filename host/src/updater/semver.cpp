/*
 * Parses and orders semantic versions. parse splits off the build part after the first `+`, then
 * the pre-release part after the first `-` in what remains, and needs exactly three numeric fields
 * in the rest. operator<=> ranks by major, minor and patch, then by pre-release identifiers, and
 * ignores build identifiers.
 */
#include "updater/semver.hpp"

#include <algorithm>
#include <charconv>

namespace plumwick::updater {

namespace {

bool is_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t end = s.find(separator, start);
        // Empty parts are kept, so `1..2` gives three parts with an empty middle one, which the
        // callers then refuse.
        parts.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

Result<uint64_t> number(std::string_view s, std::string_view what) {
    if (!is_digits(s)) return Error{std::string(what) + " `" + std::string(s) + "` is not a number"};
    // `0` is allowed but `01` is not.
    if (s.size() > 1 && s[0] == '0') return Error{std::string(what) + " `" + std::string(s) + "` has a leading zero"};
    uint64_t value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars reports out of range for values above 2^64−1, such as 18446744073709551616.
    if (error != std::errc{} || end != s.data() + s.size())
        return Error{std::string(what) + " `" + std::string(s) + "` is too large"};
    return value;
}

// Numeric identifiers rank below alphanumeric ones and compare as numbers.
std::strong_ordering compare_identifier(const std::string& a, const std::string& b) {
    const bool a_numeric = is_digits(a), b_numeric = is_digits(b);
    if (a_numeric && b_numeric) {
        // parse refuses leading zeros, so numbers compare by length first and then digit by digit:
        // `9` is less than `10` because it is shorter.
        if (a.size() != b.size()) return a.size() <=> b.size();
        return a.compare(b) <=> 0;
    }
    // `1` ranks below `alpha`.
    if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

} // namespace

std::strong_ordering SemVer::operator<=>(const SemVer& other) const {
    if (auto c = major <=> other.major; c != 0) return c;
    if (auto c = minor <=> other.minor; c != 0) return c;
    if (auto c = patch <=> other.patch; c != 0) return c;
    if (pre_release.empty() != other.pre_release.empty())
        return pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    for (size_t i = 0; i < std::min(pre_release.size(), other.pre_release.size()); ++i)
        if (auto c = compare_identifier(pre_release[i], other.pre_release[i]); c != 0) return c;
    // When all shared identifiers are equal, more identifiers rank higher: 1.0.0-alpha is less
    // than 1.0.0-alpha.1.
    return pre_release.size() <=> other.pre_release.size();
}

Result<SemVer> SemVer::parse(std::string_view text) {
    SemVer version;
    std::string_view core = text;
    // The build part is split off first because build identifiers may contain `-`: `1.0.0+build-5`
    // has no pre-release.
    if (size_t plus = core.find('+'); plus != std::string_view::npos) {
        for (std::string_view id : split(core.substr(plus + 1), '.')) {
            if (!is_identifier(id)) return Error{"`" + std::string(text) + "` has an invalid build identifier"};
            version.build.emplace_back(id);
        }
        core = core.substr(0, plus);
    }
    // The first `-` starts the pre-release, and identifiers after it may still contain `-`:
    // `1.0.0-rc-1` has the one identifier `rc-1`.
    if (size_t dash = core.find('-'); dash != std::string_view::npos) {
        for (std::string_view id : split(core.substr(dash + 1), '.')) {
            if (!is_identifier(id)) return Error{"`" + std::string(text) + "` has an invalid pre-release identifier"};
            if (is_digits(id) && id.size() > 1 && id[0] == '0')
                return Error{"`" + std::string(text) + "` has a pre-release number with a leading zero"};
            version.pre_release.emplace_back(id);
        }
        core = core.substr(0, dash);
    }
    auto numbers = split(core, '.');
    if (numbers.size() != 3) return Error{"`" + std::string(text) + "` is not of the form major.minor.patch"};
    auto major = number(numbers[0], "major version");
    if (!major) return major.error();
    auto minor = number(numbers[1], "minor version");
    if (!minor) return minor.error();
    auto patch = number(numbers[2], "patch version");
    if (!patch) return patch.error();
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

} // namespace plumwick::updater
