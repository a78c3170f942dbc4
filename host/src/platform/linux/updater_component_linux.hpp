#pragma once

#include "core/result.hpp"
#include "platform/linux/updater_http_curl.hpp"
#include "platform/linux/updater_install_linux.hpp"
#include "platform/linux/updater_start_after_exit_linux.hpp"
#include "updater/update_jobs.hpp"
#include "updater/updater.hpp"

#include <memory>

namespace plumwick {
class Application;
}

namespace plumwick::linux_shell {

// The updater as this build configures it: the build-time endpoint and
// public key, libcurl, and the per-user tarball installer for the running
// program's own installation. Destroy it before the application: it stops
// and waits for the operations still running.
class LinuxUpdater {
public:
    // Fails when the build's public key cannot be read.
    static Result<std::unique_ptr<LinuxUpdater>> create(Application& app);

    updater::Updater& updater() { return updater_; }
    updater::UpdateJobs& jobs() { return jobs_; }

private:
    LinuxUpdater(updater::MinisignKey key, Application& app);

    CurlHttpClient http_;
    ForkingProgramStarter starter_;
    TarballInstaller installer_;
    updater::Updater updater_;
    updater::UpdateJobs jobs_; // last, so that it is destroyed first
};

} // namespace plumwick::linux_shell
