#include "core/identity.hpp"
#include "core/json.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace plumwick;

namespace {

std::string file_text(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The program's identity (which the update check sends) is generated from
// VERSION; the page's package states the version by hand and must follow it.
TEST(Version, VersionFileIdentityAndPagePackageAgree) {
    const std::string written = file_text(PLUMWICK_VERSION_FILE);
    ASSERT_FALSE(written.empty()) << PLUMWICK_VERSION_FILE;
    EXPECT_EQ(written, std::string(identity::kVersion) + "\n") << "rerun cmake after changing VERSION";
    const Json page_package = Json::parse(file_text(PLUMWICK_PAGE_PACKAGE));
    EXPECT_EQ(page_package.value("version", ""), identity::kVersion) << PLUMWICK_PAGE_PACKAGE;
}
