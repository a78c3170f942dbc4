#include "platform/windows/command_line.hpp"

namespace plumwick::windows_shell {

std::wstring quote_argument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each becomes two, and the quote is escaped.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

std::wstring command_line(std::wstring_view program, std::span<const std::wstring> arguments) {
    std::wstring line = quote_argument(program);
    for (const std::wstring& argument : arguments) line += L" " + quote_argument(argument);
    return line;
}

} // namespace plumwick::windows_shell
