// Test build only: a stand-in for WebView2, which does not run under Wine.
// It connects to a test on 127.0.0.1 at the port in PLUMWICK_TEST_PAGE_PORT
// and plays the page: each line the test sends is a web message from our own
// page, and each message the host posts to the page goes back as one line.

#include "platform/windows/main_thread.hpp"
#include "platform/windows/page_engine_choice.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace plumwick::windows_shell {

namespace {

class LoopbackEngine final : public PageEngine {
public:
    LoopbackEngine(SOCKET socket, Callbacks callbacks, std::string page_address)
        : socket_(socket), callbacks_(std::move(callbacks)), page_address_(std::move(page_address)) {
        if (callbacks_.page_load_started) callbacks_.page_load_started();
        reader_ = std::thread([this] { read_lines(); });
    }

    ~LoopbackEngine() override {
        shutdown(socket_, SD_BOTH);
        closesocket(socket_);
        if (reader_.joinable()) reader_.join();
    }

    void post_message(const std::string& json) override {
        std::string line = json + "\n";
        send(socket_, line.data(), int(line.size()), 0);
    }

    void resize(RECT) override {}

private:
    void read_lines() {
        std::string buffer;
        char chunk[4096];
        for (;;) {
            int received = recv(socket_, chunk, sizeof chunk, 0);
            if (received <= 0) return;
            buffer.append(chunk, size_t(received));
            for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
                post_to_main([this, line = buffer.substr(0, end)] {
                    if (callbacks_.message) callbacks_.message(line, page_address_);
                });
            }
        }
    }

    SOCKET socket_;
    Callbacks callbacks_;
    std::string page_address_;
    std::thread reader_;
};

Result<SOCKET> connect_to_test() {
    const char* port = std::getenv("PLUMWICK_TEST_PAGE_PORT");
    if (!port) return Error{"the test build needs PLUMWICK_TEST_PAGE_PORT"};
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return Error{"cannot start Winsock"};
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(u_short(std::atoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s == INVALID_SOCKET || connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return Error{"cannot reach the test on port " + std::string(port)};
    return s;
}

} // namespace

PageEngineFactory page_engine_factory(const PageEngineServices& services) {
    std::string page_address = services.page.start_url;
    return [page_address](HWND, PageEngine::Callbacks callbacks) -> Result<std::unique_ptr<PageEngine>> {
        auto socket = connect_to_test();
        if (!socket) return socket.error();
        return std::unique_ptr<PageEngine>(std::make_unique<LoopbackEngine>(*socket, std::move(callbacks), page_address));
    };
}

} // namespace plumwick::windows_shell
