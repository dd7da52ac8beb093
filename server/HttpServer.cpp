/*
 * Serves HTTP requests by passing each one to a handler and writing back what it returns. An
 * accept loop gives every admitted socket its own connection object, which goes round one cycle:
 * read the headers, choose the body limit, read the body, call the handler, write the response,
 * then start again or close. A pool of threads runs a single I/O context, and the handler is
 * called on those threads, so it may run for several connections at once and holds a thread while
 * it works. Connections share the options, the callbacks and a count of those open.
 */
#include "server/HttpServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <iostream>
#include <optional>

namespace zarvik::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr size_t kHeaderLimit = 8 * 1024;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The acceptor has already counted this connection in `open`, and the destructor gives the
    // place back. The options and callbacks are kept by reference, so they must outlive it.
    Connection(tcp::socket socket, const HttpServer::Options& o, const HttpServer::Handler& handler,
               const HttpServer::BodyLimit& bodyLimit, std::atomic<size_t>& open)
        : stream_(std::move(socket)), options_(o), handler_(handler), bodyLimit_(bodyLimit), open_(open) {
        // The peer may already be gone; the address then stays empty instead of the constructor
        // throwing.
        beast::error_code ec;
        auto ep = stream_.socket().remote_endpoint(ec);
        if (!ec) address_ = ep.address().to_string();
    }
    ~Connection() { --open_; }

    void Start() {
        // Moves the work onto the connection's own strand. It can't be done in the constructor, as
        // shared_from_this needs a shared_ptr that already owns the object. From here each pending
        // operation holds such a pointer, and the connection is destroyed when the last one lets
        // go.
        net::dispatch(stream_.get_executor(), beast::bind_front_handler(&Connection::ReadHeader, shared_from_this()));
    }

private:
    void ReadHeader() {
        // A parser reads one message only, so each request gets a new one. buffer_ is kept, since
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        // No limit of Beast's own while the headers are read: the request's own is set once its
        // target is known, and a Content-Length past it is refused with 413 before any body is read.
        parser_->body_limit(boost::none);
        stream_.expires_after(std::chrono::seconds(options_.headerSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                beast::bind_front_handler(&Connection::OnHeader, shared_from_this()));
    }

    void OnHeader(beast::error_code ec, size_t) {
        // Nobody is waiting for an answer here: the peer closed between requests, the deadline
        // passed or the operation was cancelled.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::operation_aborted)
            return Close();
        if (ec) return Refuse(ec == http::error::header_limit ? 431 : 400, "the request's HTTP is malformed");
        auto& h = parser_->get();
        size_t limit = bodyLimit_(std::string(h.method_string()), std::string(h.target()));
        // A chunked body has no Content-Length and passes this test; the parser's limit set below
        // stops it during the read, and OnBody answers 413.
        if (parser_->content_length() && *parser_->content_length() > limit)
            return Refuse(413, "the body is larger than this request takes (" + std::to_string(limit) + " bytes)");
        parser_->body_limit(limit);
        stream_.expires_after(std::chrono::seconds(options_.bodySeconds));
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Connection::OnBody, shared_from_this()));
    }

    void OnBody(beast::error_code ec, size_t) {
        if (ec == http::error::body_limit) return Refuse(413, "the body is larger than this request takes");
        if (ec) return Close();
        auto req = parser_->release();
        HttpRequest r;
        r.method = std::string(req.method_string());
        r.target = std::string(req.target());
        r.body = std::move(req.body());
        // A header the request lacks becomes an empty string.
        r.authorization = std::string(req[http::field::authorization]);
        r.origin = std::string(req[http::field::origin]);
        r.requestHeaders = std::string(req[http::field::access_control_request_headers]);
        r.address = address_;
        HttpResponse out;
        try {
            out = handler_(r);
        } catch (const std::exception& e) {
            // The exception's text goes to the log only; the client gets a fixed message. The body
            // has been read whole, so the connection can still be kept.
            std::cerr << "zarvik-server: " << r.method << " " << r.target << " failed: " << e.what() << "\n";
            out = {500, R"({"reason":"the server failed: try again later"})", {}};
        }
        Send(std::move(out), req.keep_alive(), req.version());
    }

    // Closes after answering: the rest of the request may be unread, and its bytes would be taken
    // for the next one. 11 means HTTP/1.1.
    void Refuse(int status, const std::string& reason) {
        // Our own fixed texts, which hold nothing JSON must escape.
        Send({status, "{\"reason\":\"" + reason + "\"}", {}}, false, 11);
    }

    void Send(HttpResponse r, bool keepAlive, unsigned version) {
        // async_write keeps only a reference to the response, so the completion handler shares
        // ownership of it until the write is done.
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), version);
        res->set(http::field::server, "zarvik-server");
        res->set(http::field::content_type, "application/json");
        res->set(http::field::cache_control, "no-store");
        // set replaces, so the handler's headers win over the defaults above, and of two with the
        // same name the last one stays.
        for (auto& [k, v] : r.headers) res->set(k, v);
        res->keep_alive(keepAlive);
        res->body() = std::move(r.body);
        // Works out Content-Length from the body, so it must come after the body is in place.
        res->prepare_payload();
        stream_.expires_after(std::chrono::seconds(options_.writeSeconds));
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, size_t) {
            if (ec || !res->keep_alive()) return self->Close();
            // The next request is read only once this response is written, which keeps the answers
            // in order.
            self->ReadHeader();
        });
    }

    void Close() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const HttpServer::Options& options_;
    const HttpServer::Handler& handler_;
    const HttpServer::BodyLimit& bodyLimit_;
    std::atomic<size_t>& open_;
    std::string address_;
};

}  // namespace

class HttpServer::Impl {
public:
    // The retry timer shares the acceptor's strand, so their handlers never run at the same time.
    Impl(Options o, Handler h, BodyLimit b)
        : options(std::move(o)),
          handler(std::move(h)),
          bodyLimit(std::move(b)),
          io(options.threads),
          acceptor(net::make_strand(io)),
          retry(acceptor.get_executor()) {}
    // What the connections refer to is declared before the context that owns them, so it outlives them.

    void Accept() {
        // Each socket gets its own strand, so one connection's reads, writes and deadlines don't
        // overlap although several threads run the context.
        acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors or memory: the failed connection is still waiting, and
                // accepting again at once would only spin. Try again in a moment.
                retry.expires_after(std::chrono::milliseconds(100));
                retry.async_wait([this](beast::error_code waited) {
                    if (waited != net::error::operation_aborted) Accept();
                });
                return;
            }
            // Counts first and compares after: with a limit of 2048, the 2049th is turned away. No
            // Connection exists for it, so the count is lowered here.
            if (++open > options.maxConnections) {
                --open;  // too many at once: this one is closed at once rather than starving the others
                beast::error_code ignore;
                socket.close(ignore);
            } else {
                std::make_shared<Connection>(std::move(socket), options, handler, bodyLimit, open)->Start();
            }
            Accept();
        });
    }

    Options options;
    Handler handler;
    BodyLimit bodyLimit;
    std::atomic<size_t> open{0};
    // The acceptor and timer use this context, so they are declared after it and destroyed before
    // it.
    net::io_context io;
    tcp::acceptor acceptor;
    net::steady_timer retry;  // after a failed accept
    std::vector<std::thread> threads;
};

HttpServer::HttpServer(Options options, Handler handler, BodyLimit bodyLimit)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler), std::move(bodyLimit))) {}

HttpServer::~HttpServer() {
    Stop();
}

void HttpServer::Start() {
    Impl& s = *impl_;
    beast::error_code ec;
    auto address = net::ip::make_address(s.options.address, ec);
    if (ec) throw std::runtime_error("not an address to listen on: " + s.options.address);
    tcp::endpoint ep(address, s.options.port);
    s.acceptor.open(ep.protocol());
    // Set before bind, so that a restarted server can take its port while old connections still
    // linger in TIME_WAIT.
    s.acceptor.set_option(net::socket_base::reuse_address(true));
    s.acceptor.bind(ep, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + s.options.address + ":" + std::to_string(s.options.port) + ": " +
                                 ec.message());
    s.acceptor.listen(net::socket_base::max_listen_connections);
    // Read back from the socket, since with port 0 the system chooses the number.
    port_ = s.acceptor.local_endpoint().port();
    // Must come before the threads start: run() returns at once when the context has no work.
    s.Accept();
    for (int i = 0; i < std::max(1, s.options.threads); ++i) s.threads.emplace_back([&s] { s.io.run(); });
}

// Each thread leaves run() after the handler it is in returns, so the join can wait on a slow
// request, while queued work is not run. It must not be called from a handler, as a thread can't
// join itself. A second call, such as the destructor's, finds no threads left.
void HttpServer::Stop() {
    if (!impl_) return;
    impl_->io.stop();
    for (auto& t : impl_->threads)
        if (t.joinable()) t.join();
    impl_->threads.clear();
}

}  // namespace zarvik::server
