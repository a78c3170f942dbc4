// Test build only: a stand-in for WebView2, which does not run under Wine.
// It connects to a test on 127.0.0.1 at the port in PLUMWICK_TEST_PAGE_PORT
// and plays the page: each line the test sends is a web message from our own
// page, and each message the host posts to the page goes back as one line.

#include "platform/windows/main_thread.hpp"
#include "platform/windows/page_engine_choice.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace plumwick::windows_shell {

namespace {

// The reader thread shares this with the engine and may outlive it: a
// thread blocked in recv is not woken by closing its socket under Wine, so
// it is left to end with the process instead of being joined.
struct Connection {
    SOCKET socket;
    PageEngine::Callbacks callbacks;
    std::string page_address;
    std::atomic<bool> open{true};
};

void read_lines(std::shared_ptr<Connection> connection) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        int received = recv(connection->socket, chunk, sizeof chunk, 0);
        if (received <= 0 || !connection->open) return;
        buffer.append(chunk, size_t(received));
        for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
            post_to_main([connection, line = buffer.substr(0, end)] {
                if (connection->open && connection->callbacks.message)
                    connection->callbacks.message(line, connection->page_address);
            });
        }
    }
}

class LoopbackEngine final : public PageEngine {
public:
    explicit LoopbackEngine(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
        if (connection_->callbacks.page_load_started) connection_->callbacks.page_load_started();
        std::thread(read_lines, connection_).detach();
    }

    ~LoopbackEngine() override {
        connection_->open = false;
        shutdown(connection_->socket, SD_BOTH);
    }

    void post_message(const std::string& json) override {
        std::string line = json + "\n";
        send(connection_->socket, line.data(), int(line.size()), 0);
    }

    void resize(RECT) override {}
    // The stand-in has no renderer process to lose.
    void reload() override {}

private:
    std::shared_ptr<Connection> connection_;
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
        auto connection = std::make_shared<Connection>(*socket, std::move(callbacks), page_address);
        return std::unique_ptr<PageEngine>(std::make_unique<LoopbackEngine>(std::move(connection)));
    };
}

} // namespace plumwick::windows_shell
