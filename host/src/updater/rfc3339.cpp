/*
 * Checks that a text is an RFC 3339 date and time without converting it. Cursor walks the text
 * once, reading fixed-width digit runs, single characters or one character from a set, and moves
 * forward only when a step succeeds. check_rfc3339_date_time chains these steps in the format's
 * order and checks each number's range as soon as it is read. It returns on the first problem.
 */
#include "updater/rfc3339.hpp"

#include <string>

namespace plumwick::updater {

namespace {

// Reads fixed-width digits from the front of `text`.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool digits(size_t count, int& out) {
        // pos_ never passes the size, so the subtraction cannot wrap; a short tail fails without
        // moving the cursor, and digits are consumed only when all `count` of them are digits.
        if (text_.size() - pos_ < count) return false;
        int value = 0;
        for (size_t i = 0; i < count; ++i) {
            char c = text_[pos_ + i];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos_ += count;
        out = value;
        return true;
    }
    bool literal(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
        return false;
    }
    bool one_of(std::string_view choices, char& out) {
        if (pos_ < text_.size() && choices.find(text_[pos_]) != std::string_view::npos) return out = text_[pos_++], true;
        return false;
    }
    bool at_end() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month is checked to lie in 1..12 before this is called, so the index stays in range;
    // February 2023 gives 28 and February 2024 gives 29.
    return month == 2 && leap_year(year) ? 29 : kDays[month - 1];
}

Error invalid(std::string reason) { return Error{std::move(reason)}; }

} // namespace

Status check_rfc3339_date_time(std::string_view text) {
    Cursor in(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!(in.digits(4, year) && in.literal('-') && in.digits(2, month) && in.literal('-') && in.digits(2, day)))
        return invalid("expected a date of the form YYYY-MM-DD");
    if (month < 1 || month > 12) return invalid("month " + std::to_string(month) + " is out of range");
    if (day < 1 || day > days_in_month(year, month))
        return invalid("day " + std::to_string(day) + " is out of range for the month");
    char separator = 0;
    if (!in.one_of("Tt", separator)) return invalid("expected `T` between the date and the time");
    if (!(in.digits(2, hour) && in.literal(':') && in.digits(2, minute) && in.literal(':') && in.digits(2, second)))
        return invalid("expected a time of the form hh:mm:ss");
    if (hour > 23) return invalid("hour " + std::to_string(hour) + " is out of range");
    if (minute > 59) return invalid("minute " + std::to_string(minute) + " is out of range");
    // 60 is a leap second.
    if (second > 60) return invalid("second " + std::to_string(second) + " is out of range");
    if (in.literal('.')) {
        int digit = 0;
        if (!in.digits(1, digit)) return invalid("expected digits after the decimal point");
        // Any number of further fraction digits is accepted and discarded.
        while (in.digits(1, digit)) {
        }
    }
    char offset = 0;
    if (!in.one_of("Zz+-", offset)) return invalid("expected a time zone offset (`Z` or ±hh:mm)");
    if (offset == '+' || offset == '-') {
        int offset_hour = 0, offset_minute = 0;
        if (!(in.digits(2, offset_hour) && in.literal(':') && in.digits(2, offset_minute)))
            return invalid("expected a time zone offset of the form ±hh:mm");
        // Offsets up to ±23:59 pass; `+24:00` and `+05:60` do not.
        if (offset_hour > 23 || offset_minute > 59) return invalid("the time zone offset is out of range");
    }
    // Trailing text, such as a space or a second offset, is refused.
    if (!in.at_end()) return invalid("unexpected text after the time zone offset");
    return success();
}

} // namespace plumwick::updater
