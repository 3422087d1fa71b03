// The requests the program makes of a print spooler, against a fake one that answers as each
// case says and records what it received: which requests came, what the document held, what
// the run said on its way out, and that no answer of the spooler reaches the terminal as a
// password prompt.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/fake_spooler.hpp"
#include "support/process_run.hpp"
#include "support/pty_terminal.hpp"
#include "support/scripted_console.hpp"
#include "support/terminal_roads.hpp"
#include "support/test_files.hpp"

namespace brelko {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FakeSpooler;
using testing::SpoolerAnswer;
using testing::SpoolerRequest;

// A home and a state folder of its own for one run.
class HomeFolder {
public:
    HomeFolder()
    {
        char pattern[] = "/tmp/brelko42-home-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~HomeFolder()
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

    std::vector<std::string> env(const std::string& server) const
    {
        return {"CUPS_SERVER=" + server,
                "BRELKO42_PRINTER=lp:fake",
                "BRELKO42_PRINTER_TIMEOUT",
                "HOME=" + dir_.string(),
                "XDG_STATE_HOME=" + (dir_ / "state").string(),
                "LANG=C.UTF-8",
                "LC_ALL=C.UTF-8"};
    }
    fs::path keptJobs() const { return dir_ / "state" / "brelko42"; }

private:
    fs::path dir_;
};

// The first printing of the single-column road: the heading and one case.
std::string firstPrinting()
{
    const std::string golden = testing::readGolden("report_first_then_again.txt");
    std::size_t end = 0;
    for (int line = 0; line < 15; ++line) end = golden.find('\n', end) + 1;
    return testing::withCrLf(golden.substr(0, end));
}

std::string documentOf(const FakeSpooler& spooler)
{
    std::string document;
    for (const SpoolerRequest& request : spooler.requests()) document += request.document;
    return document;
}

// What the run wrote on standard error after it left the alternate screen: its last words.
std::string lastWords(const testing::PtyTerminal& t)
{
    const std::string& output = t.rawOutput();
    const std::size_t left = output.rfind("\x1b[?1049l");
    const std::size_t said = output.find("brelko42:", left == std::string::npos ? 0 : left);
    return said == std::string::npos ? "" : output.substr(said);
}

SpoolerAnswer answer(SpoolerAnswer::Kind kind, int status = 0, std::chrono::milliseconds delay = 0ms,
                     std::string message = "")
{
    return {kind, status, delay, std::move(message)};
}

TEST(SpoolerRequests, EachAnswerToCreateJobLeadsWhereItShould)
{
    const struct {
        const char* name;
        SpoolerAnswer createJob;  // every other request is answered with success at once
        bool terminated;          // the run is ended by SIGTERM at the review menu, not by its menus
        const char* operations;
        bool printed;      // the document reached the spooler
        const char* said;  // the start of what the run said at its end, "" for nothing
    } cases[] = {
        {"answered at once", answer(SpoolerAnswer::Kind::Reply), false, "GetPrinterAttributes CreateJob SendDocument",
         true, ""},
        {"answered after 7 s, within the reply limit", answer(SpoolerAnswer::Kind::Reply, 0, 7s), false,
         "GetPrinterAttributes CreateJob SendDocument", true, ""},
        {"refused", answer(SpoolerAnswer::Kind::Reply, 0x0506, 0ms, "Printer fake is not accepting jobs."), false,
         "GetPrinterAttributes CreateJob", false,
         "brelko42: the print job for fake was not accepted: Printer fake is not accepting jobs; its 428 bytes are "
         "kept in "},
        {"a password asked for", answer(SpoolerAnswer::Kind::AskForPassword), false, "GetPrinterAttributes CreateJob",
         false, "brelko42: the print job for fake was not accepted: "},
        {"the connection closed", answer(SpoolerAnswer::Kind::CloseConnection), false, "GetPrinterAttributes CreateJob",
         false,
         "brelko42: the print job for fake was not accepted: the print spooler closed the connection; its 428 bytes "
         "are kept in "},
        {"the run ended by SIGTERM", answer(SpoolerAnswer::Kind::Reply), true,
         "GetPrinterAttributes CreateJob SendDocument", true, ""},
    };
    for (const auto& c : cases) {
        FakeSpooler spooler([&](const SpoolerRequest& request) {
            return request.operation == testing::kIppCreateJob ? c.createJob : SpoolerAnswer{};
        });
        HomeFolder home;
        testing::PtyOptions options;
        options.env = home.env(spooler.server());
        testing::PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(testing::reachReviewMenu(t)) << c.name;
        t.type("P");
        t.pump(300ms);
        if (c.terminated)
            t.signal(SIGTERM);
        else
            t.type("E2\r");
        const auto exit = t.waitExit(30s);
        EXPECT_EQ(exit, std::optional<int>(c.terminated ? 128 + SIGTERM : 0)) << c.name;
        // Authorization is never offered: the program has no password to give.
        for (const SpoolerRequest& request : spooler.requests()) {
            EXPECT_FALSE(request.authorized) << c.name;
        }
        EXPECT_EQ(spooler.operations().substr(0, std::string(c.operations).size()), c.operations) << c.name;
        EXPECT_EQ(spooler.operations().find("SendDocument") != std::string::npos, c.printed) << c.name;
        if (c.printed) {
            EXPECT_EQ(documentOf(spooler), firstPrinting()) << c.name;
        }
        const std::string words = lastWords(t);
        const std::string& output = t.rawOutput();
        EXPECT_EQ(output.find("assword"), std::string::npos)
            << c.name << ": " << output.substr(output.size() - std::min<std::size_t>(output.size(), 200));
        if (*c.said == 0) {
            EXPECT_EQ(words, "") << c.name;
        } else {
            EXPECT_EQ(words.substr(0, std::string(c.said).size()), c.said) << c.name << ": " << words;
            EXPECT_TRUE(fs::is_directory(home.keptJobs())) << c.name << ": the job is kept";
        }
    }
}

// A TCP listener whose one place in the backlog is taken: the kernel drops further
// connection attempts, so a connect waits until the client gives up.
class FullListener {
public:
    FullListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 0) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the full listener could not listen");
        port_ = ntohs(address.sin_port);
        for (int& filler : fillers_) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
    }
    ~FullListener()
    {
        for (int filler : fillers_) ::close(filler);
        ::close(fd_);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
    int fillers_[2] = {-1, -1};
};

// The connect limit (5 s) bounds the connect, not the reply limit (10 s).
TEST(SpoolerRequests, AConnectThatIsNeverTakenEndsAtTheConnectLimit)
{
    FullListener listener;
    HomeFolder home;
    const auto started = std::chrono::steady_clock::now();
    const testing::ProcessResult result =
        testing::runProcess({BRELKO42_BINARY}, " \nA36\n29000000\n36000\nY\nC\nColumn C-1\nY\n1\n120\n2\nY\n \nP\n",
                            home.env(listener.server()));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_NE(result.out.find("Device unavailable in module BRELKO42"), std::string::npos) << result.out;
    EXPECT_GE(took, 4500ms);
    EXPECT_LT(took, 9s);
}

// A spooler that answers with data without end, in the body or in header lines: the request
// still has its limit from its start, and a signal or the break key ends the wait at once.
TEST(SpoolerRequests, ASpoolerThatKeepsSendingIsLeftAtTheLimitOrAtOnce)
{
    enum class Ending { Limit, Sigterm, BreakKey };
    const struct {
        const char* name;
        int operation;  // the request answered without end
        SpoolerAnswer::Kind kind;
        Ending ending;
    } cases[] = {
        {"an endless body, to the limit", testing::kIppGetPrinterAttributes, SpoolerAnswer::Kind::EndlessBody,
         Ending::Limit},
        {"endless headers, to the limit", testing::kIppGetPrinterAttributes, SpoolerAnswer::Kind::EndlessHeaders,
         Ending::Limit},
        {"an endless body, SIGTERM", testing::kIppGetPrinterAttributes, SpoolerAnswer::Kind::EndlessBody,
         Ending::Sigterm},
        {"endless headers, SIGTERM", testing::kIppGetPrinterAttributes, SpoolerAnswer::Kind::EndlessHeaders,
         Ending::Sigterm},
        {"an endless body, the break key", testing::kIppGetPrinterAttributes, SpoolerAnswer::Kind::EndlessBody,
         Ending::BreakKey},
        {"an endless body at Create-Job, to the limit", testing::kIppCreateJob, SpoolerAnswer::Kind::EndlessBody,
         Ending::Limit},
    };
    for (const auto& c : cases) {
        FakeSpooler spooler([&](const SpoolerRequest& request) {
            return request.operation == c.operation ? answer(c.kind) : SpoolerAnswer{};
        });
        HomeFolder home;
        testing::PtyOptions options;
        options.env = home.env(spooler.server());
        // A limit of 3 s makes the reply limit 3 s; without it the reply limit is 10 s, which a
        // signal or the break key must not wait for.
        if (c.ending == Ending::Limit) options.env.push_back("BRELKO42_PRINTER_TIMEOUT=3");
        testing::PtyTerminal t({BRELKO42_BINARY}, options);
        ASSERT_TRUE(testing::reachReviewMenu(t)) << c.name;
        t.type("P");
        if (c.operation == testing::kIppCreateJob) {
            t.pump(300ms);
            t.type("E2\r");
        }
        const auto started = std::chrono::steady_clock::now();
        const auto elapsed = [&] { return std::chrono::steady_clock::now() - started; };
        if (c.ending == Ending::Limit) {
            if (c.operation == testing::kIppCreateJob) {
                EXPECT_EQ(t.waitExit(6s), std::optional<int>(0)) << c.name;
                const std::string said = "brelko42: the print job for fake was not accepted: the print spooler at " +
                                         spooler.server() + " did not answer within 3 s; its 428 bytes are kept in ";
                EXPECT_EQ(lastWords(t).substr(0, said.size()), said) << c.name;
            } else {
                EXPECT_TRUE(t.waitFor("Device timeout in module BRELKO42", 6s)) << c.name << "\n" << t.screenText();
            }
            EXPECT_GT(elapsed(), 2500ms) << c.name;
            EXPECT_LT(elapsed(), 5s) << c.name;
        } else {
            t.pump(1s);
            const auto interrupted = std::chrono::steady_clock::now();
            if (c.ending == Ending::Sigterm) {
                t.signal(SIGTERM);
                EXPECT_EQ(t.waitExit(3s), std::optional<int>(128 + SIGTERM)) << c.name;
            } else {
                t.type("\x03");
                EXPECT_TRUE(t.waitFor("Hit any key to return to system", 3s)) << c.name << "\n" << t.screenText();
                EXPECT_NE(t.screenText().find("*Break*"), std::string::npos) << c.name << "\n" << t.screenText();
            }
            EXPECT_LT(std::chrono::steady_clock::now() - interrupted, 1500ms) << c.name;
        }
        EXPECT_GT(spooler.bytesSent(), 0u) << c.name << ": the spooler kept sending";
    }
}

}  // namespace
}  // namespace brelko
