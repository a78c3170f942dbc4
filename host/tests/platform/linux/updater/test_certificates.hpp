#pragma once

#include "updater/temp_folder.hpp"

#include <filesystem>

namespace plumwick::testing {

// A throw-away certificate authority and a server certificate it signed for
// 127.0.0.1 and localhost, made with the openssl program.
class TestCertificates {
public:
    TestCertificates() {
        const std::string dir = folder_.path().string();
        write_file(folder_ / "server.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        run_tool("cd '" + dir + "' && " +
                 "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=Plumwick test CA' "
                 "-keyout ca.key -out ca.pem && "
                 "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=127.0.0.1' -keyout server.key -out server.csr && "
                 "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                 "-extfile server.ext -out server.pem");
    }

    // One set for the whole test program.
    static const TestCertificates& shared() {
        static const TestCertificates certificates;
        return certificates;
    }

    std::filesystem::path authority() const { return folder_ / "ca.pem"; }
    std::string authority_pem() const { return read_file(authority()); }
    std::filesystem::path certificate() const { return folder_ / "server.pem"; }
    std::filesystem::path key() const { return folder_ / "server.key"; }

private:
    TempFolder folder_;
};

} // namespace plumwick::testing
