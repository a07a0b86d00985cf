#include "runner.h"

#include <sstream>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct pipe_pair {
    int rd = -1, wr = -1;
    pipe_pair()
    {
        int fd[2];
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("pipe2: ") + strerror(errno));
        rd = fd[0];
        wr = fd[1];
    }
};

void close_fd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

std::vector<std::string> make_env(const std::map<std::string, std::string>& over)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        const std::string var(*e);
        const std::string key = var.substr(0, var.find('='));
        if (!over.count(key))
            env.push_back(var);
    }
    for (const auto& [k, v] : over)
        env.push_back(k + "=" + v);
    return env;
}

std::vector<char*> c_strings(std::vector<std::string>& v)
{
    std::vector<char*> p;
    for (auto& s : v)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

std::string bin_path(const std::string& program)
{
    return program.starts_with('/') ? program : std::string(BIN_DIR) + "/" + program;
}

run_result run(const std::string& program, const std::vector<std::string>& args, const run_opts& opts)
{
    std::string path = bin_path(program);
    std::vector<std::string> argv_s{path};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<std::string> env_s = make_env(opts.env);
    std::vector<char*> argv = c_strings(argv_s), envp = c_strings(env_s);

    // A child that stops reading its input must not kill the test.
    signal(SIGPIPE, SIG_IGN);

    pipe_pair in, out, err;
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + strerror(errno));
    if (pid == 0) {
        dup2(in.rd, 0);
        dup2(out.wr, 1);
        dup2(err.wr, 2);
        if (!opts.stdout_path.empty()) {
            const int o = open(opts.stdout_path.c_str(), O_WRONLY | O_CREAT, 0600);
            if (o < 0 || dup2(o, 1) < 0)
                _exit(126);
        }
        if (opts.stderr_to_stdout)
            dup2(1, 2);
        if (opts.cpu_limit) {
            const rlimit r{*opts.cpu_limit, *opts.cpu_limit + 1};
            if (setrlimit(RLIMIT_CPU, &r) != 0)
                _exit(126);
        }
        signal(SIGPIPE, SIG_DFL);
        if (!opts.cwd.empty() && chdir(opts.cwd.c_str()) != 0)
            _exit(126);
        if (opts.umask)
            umask(*opts.umask);
        if (opts.file_size_limit) {
            // Ignored, the signal leaves the failing write to report EFBIG.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit r{*opts.file_size_limit, *opts.file_size_limit};
            if (setrlimit(RLIMIT_FSIZE, &r) != 0)
                _exit(126);
        }
        execve(path.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close_fd(in.rd);
    close_fd(out.wr);
    close_fd(err.wr);
    fcntl(in.wr, F_SETFL, O_NONBLOCK);

    run_result r;
    size_t fed = 0;
    if (opts.input.empty())
        close_fd(in.wr);
    char buf[65536];
    while (out.rd >= 0 || err.rd >= 0) {
        pollfd p[3];
        int n = 0;
        if (in.wr >= 0)
            p[n++] = {in.wr, POLLOUT, 0};
        if (out.rd >= 0)
            p[n++] = {out.rd, POLLIN, 0};
        if (err.rd >= 0)
            p[n++] = {err.rd, POLLIN, 0};
        if (poll(p, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("poll: ") + strerror(errno));
        }
        for (int i = 0; i < n; i++) {
            if (!p[i].revents)
                continue;
            if (p[i].fd == in.wr) {
                const ssize_t w = write(in.wr, opts.input.data() + fed, opts.input.size() - fed);
                if (w > 0)
                    fed += static_cast<size_t>(w);
                if ((w < 0 && errno != EAGAIN) || fed == opts.input.size())
                    close_fd(in.wr);
            } else {
                int& fd = p[i].fd == out.rd ? out.rd : err.rd;
                std::string& dst = p[i].fd == out.rd ? r.out : r.err;
                const ssize_t k = read(fd, buf, sizeof buf);
                if (k > 0)
                    dst.append(buf, static_cast<size_t>(k));
                else if (k == 0 || errno != EINTR)
                    close_fd(fd);
            }
        }
    }
    close_fd(in.wr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}
