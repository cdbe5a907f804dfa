#pragma once
// A small HTTP server on 127.0.0.1 for the client's tests. Each connection is
// served on its own thread by the path asked for; answers that hang wait
// until the client goes away or the server stops.
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

class LoopbackHttpServer
{
public:
    static std::string FileBody()
    {
        std::string body;
        for (int i = 0; i < 200000; ++i)
            body.push_back(static_cast<char>('a' + i % 26));
        return body;
    }

    LoopbackHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(m_listen, 16);
        socklen_t length = sizeof(address);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (::pipe2(m_stop, O_CLOEXEC) != 0)
            m_stop[0] = m_stop[1] = -1;
        m_acceptor = std::thread([this] { Accept(); });
    }

    ~LoopbackHttpServer()
    {
        char byte = 1;
        (void)!::write(m_stop[1], &byte, 1);
        m_acceptor.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            workers.swap(m_workers);
        }
        for (std::thread& worker : workers)
            worker.join();
        ::close(m_listen);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }

    std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Port() const { return m_port; }

private:
    void Accept()
    {
        for (;;)
        {
            pollfd watch[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(watch, 2, -1) < 0 || (watch[1].revents & POLLIN) != 0)
                return;
            int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::lock_guard<std::mutex> guard(m_lock);
            m_workers.emplace_back(
                [this, client]
                {
                    Serve(client);
                    ::close(client);
                });
        }
    }

    // Waits until the client closes or the server stops.
    void Hold(int client)
    {
        for (;;)
        {
            pollfd watch[2] = {{client, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(watch, 2, -1) < 0 || (watch[1].revents & POLLIN) != 0)
                return;
            char buffer[256];
            if (::recv(client, buffer, sizeof(buffer), 0) <= 0)
                return;
        }
    }

    static bool SendAll(int client, const std::string& data)
    {
        size_t done = 0;
        while (done < data.size())
        {
            ssize_t n = ::send(client, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    void Serve(int client)
    {
        std::string request;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        while (headerEnd == std::string::npos)
        {
            pollfd watch[2] = {{client, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            if (::poll(watch, 2, -1) < 0 || (watch[1].revents & POLLIN) != 0)
                return;
            ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<size_t>(n));
            // Not HTTP (a secure channel's greeting): hang up.
            if (!request.empty() && !(request[0] >= 'A' && request[0] <= 'Z'))
                return;
            headerEnd = request.find("\r\n\r\n");
        }
        size_t length = 0;
        if (size_t at = request.find("Content-Length: "); at != std::string::npos)
            length = std::stoul(request.substr(at + 16));
        while (request.size() < headerEnd + 4 + length)
        {
            ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<size_t>(n));
        }
        const size_t space = request.find(' ');
        const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);

        auto answer = [&](const std::string& status, const std::string& body, const std::string& extra = "")
        {
            SendAll(client, "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n" + extra + "\r\n" + body);
        };
        if (path == "/file")
            answer("200 OK", FileBody());
        else if (path == "/small")
            answer("200 OK", "hello");
        else if (path == "/echo")
            answer("200 OK", request, "Content-Type: text/plain\r\n");
        else if (path == "/redirect")
            answer("302 Found", "", "Location: /file\r\n");
        else if (path == "/redirect-local")
            answer("302 Found", "", "Location: file:///etc/hostname\r\n");
        else if (path == "/missing")
            answer("404 Not Found", "no such file");
        else if (path == "/broken")
            SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(500, 'b'));
        else if (path == "/huge")
        {
            SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n" + std::string(1000, 'h'));
            Hold(client);
        }
        else if (path == "/endless")
        {
            // Chunks until the client hangs up (bounded, so it always ends).
            SendAll(client, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
            const std::string chunk = "10000\r\n" + std::string(0x10000, 'e') + "\r\n";
            for (int i = 0; i < 2000 && SendAll(client, chunk); ++i)
            {
            }
        }
        else if (path == "/stall")
        {
            SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(10, 's'));
            Hold(client);
        }
        else if (path == "/never")
            Hold(client);
        else
            answer("400 Bad Request", "");
    }

    int m_listen = -1;
    int m_port = 0;
    int m_stop[2] = {-1, -1};
    std::thread m_acceptor;
    std::mutex m_lock;
    std::vector<std::thread> m_workers;
};
