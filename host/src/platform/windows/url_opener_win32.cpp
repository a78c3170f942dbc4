/*
 * Opens a web address in the user's default browser through the shell, and refuses anything that
 * is not an http or https address before the shell sees it.
 */
#include "platform/windows/url_opener_win32.hpp"

#include "platform/windows/win32_text.hpp"

#include <shellapi.h>

namespace plumwick::windows_shell {

Status ShellUrlOpener::open(std::string_view url) {
    if (!is_web_address(url)) return Error{"only http and https addresses can be opened"};
    std::wstring address = widen(url);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOASYNC makes ShellExecuteExW finish its work before it returns.
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = address.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return win32_error("cannot open " + std::string(url));
    return success();
}

} // namespace plumwick::windows_shell
