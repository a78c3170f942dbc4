/*
 * Converts text between UTF-8 and UTF-16 for the wide Win32 calls, and turns GetLastError codes
 * and HRESULTs into Error values that carry the system's own message text.
 */
#include "platform/windows/win32_text.hpp"

#include <cstdio>

namespace plumwick::windows_shell {

std::wstring widen(std::string_view text) {
    // A zero-length input is answered here and is never passed to the conversion call.
    if (text.empty()) return {};
    // This first call has no output buffer, so it only measures the converted length; the second
    // call fills a string of exactly that size.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

namespace {

std::string system_message(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When FormatMessageW finds no message, buffer stays null and length is 0, so the text comes
    // out empty.
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) text.pop_back();
    return narrow(text);
}

} // namespace

Error win32_error(std::string_view what, DWORD code) {
    std::string message = system_message(code);
    // For example, what "open" with code 5 gives "open: <message> (5)"; when the system has no
    // message, the word "error" is used instead.
    return Error{std::string(what) + ": " + (message.empty() ? "error" : message) + " (" + std::to_string(code) + ")"};
}

Error hresult_error(std::string_view what, HRESULT result) {
    char hex[16];
    // The HRESULT is printed as 0x followed by eight zero-padded upper-case hex digits, and its
    // bits are also looked up as a system message code.
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(result));
    std::string message = system_message(DWORD(result));
    return Error{std::string(what) + ": " + (message.empty() ? "error" : message) + " (" + hex + ")"};
}

} // namespace plumwick::windows_shell
