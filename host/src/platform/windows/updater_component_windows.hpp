#pragma once

#include "core/result.hpp"
#include "platform/windows/update_source.hpp"
#include "platform/windows/updater_http_winhttp.hpp"
#include "platform/windows/updater_install_windows.hpp"
#include "updater/update_jobs.hpp"
#include "updater/updater.hpp"

#include <memory>

namespace plumwick {
class Application;
}

namespace plumwick::windows_shell {

// The updater with the endpoint and public key of `source`, WinHTTP, and
// the NSIS setup program started in passive mode.
// Destroy it before the application: it stops and waits for the operations
// still running.
class WindowsUpdater {
public:
    // Fails when the public key cannot be read.
    static Result<std::unique_ptr<WindowsUpdater>> create(Application& app, const UpdateSource& source);

    updater::Updater& updater() { return updater_; }
    updater::UpdateJobs& jobs() { return jobs_; }

private:
    WindowsUpdater(std::string endpoint, updater::MinisignKey key, Application& app);

    WinHttpClient http_;
    WindowsInstallerStarter installer_;
    updater::Updater updater_;
    updater::UpdateJobs jobs_; // last, so that it is destroyed first
};

} // namespace plumwick::windows_shell
