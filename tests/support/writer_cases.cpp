/*
 * Checks how a file writer treats awkward targets by running it against a table of cases, each in
 * a fresh directory. A case sets up the target, calls the writer, then compares its result, the
 * target's type, mode and content, and the names left in the directory, so a stray temporary file
 * shows up. Cases that need fewer rights or a file size limit run the writer in a forked child,
 * because neither change could be undone reliably in the test process itself.
 */
#include "support/writer_cases.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor::test {

namespace {

namespace fs = std::filesystem;

const std::string OLD_CONTENT = "the file as it was before\n";
constexpr uid_t NOBODY = 65534;

bool runningAsRoot() { return geteuid() == 0; }

// A directory of its own for one case, reachable by "nobody" when the tests run as root.
class CaseDirectory {
public:
    CaseDirectory() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantor-writer-XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        // mkdtemp creates the directory with mode 0700, which would keep another user from
        // reaching anything inside it.
        chmod(path_.c_str(), 0755);
    }
    ~CaseDirectory() {
        std::error_code ignored;
        // Directories get their write and search rights back first, since a case may have removed
        // them and their entries could then not be deleted. Links are passed over because chmod
        // would act on what they point to.
        for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory() && !entry.is_symlink()) chmod(entry.path().c_str(), 0755);
        chmod(path_.c_str(), 0755);
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns a set because directory iteration has no fixed order; a directory that cannot be read
// gives an empty set.
std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) names.insert(entry.path().filename().string());
    return names;
}

// Uses lstat so that a link is reported as a link. A missing path gives 0, which matches none of
// the S_IS tests.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

mode_t umaskNow() {
    // The mask can only be read by setting one, so the old value is put back at once.
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// How a child process ended: its exit status, or 128 + the signal that ended it.
int waitFor(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    // Adding 128 keeps a death by signal apart from the exit codes 0, 1 and 99 used by the
    // children.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the writer in a child process prepared by `prepare`; returns how the child ended (0 when the
// writer succeeded, 1 when it reported failure).
int writeInChild(const WriterUnderTest& writer, const std::string& path, const std::function<void()>& prepare) {
    // Flushing before the fork keeps the child from inheriting pending output that could be
    // printed twice. The child leaves through _exit, so it runs none of the test process's exit
    // handlers.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        prepare();
        _exit(writer.write(path) ? 0 : 1);
    }
    return waitFor(child);
}

void becomeNobody() {
    if (!runningAsRoot()) return;
    // The group has to change first, because after setuid the process may no longer change it.
    // Exit code 99 is neither success nor a reported failure, so a failed switch fails the case.
    if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(99);
}

// Limits files to 8 bytes, which a writer of at least 16 bytes must pass. With SIGXFSZ ignored the
// write beyond the limit fails with an error; with the default action the signal ends the process.
// The core limit of 0 keeps that death from leaving a core file.
void limitFileSize(bool killWhenPassed) {
    struct rlimit core {0, 0};
    setrlimit(RLIMIT_CORE, &core);
    std::signal(SIGXFSZ, killWhenPassed ? SIG_DFL : SIG_IGN);
    struct rlimit size {8, 8};
    setrlimit(RLIMIT_FSIZE, &size);
}

void giveToNobody(const std::string& path) {
    if (runningAsRoot() && lchown(path.c_str(), NOBODY, NOBODY) != 0) ADD_FAILURE() << "chown " << path;
}

void expectOnly(const std::string& dir, std::set<std::string> names) {
    EXPECT_EQ(entries(dir), names) << "in " << dir;
}

} // namespace

void checkWriterCases(const WriterUnderTest& w) {
    SCOPED_TRACE(w.name);
    {
        SCOPED_TRACE("a new file");
        CaseDirectory d;
        ASSERT_TRUE(w.write(d.file("out")));
        EXPECT_TRUE(S_ISREG(modeOf(d.file("out"))));
        // A new file gets the usual creation mode: with a umask of 022, 0666 becomes 0644.
        EXPECT_EQ(modeOf(d.file("out")) & 07777, 0666 & ~umaskNow());
        EXPECT_GE(readText(d.file("out")).size(), 16u);
        expectOnly(d.path(), {"out"});
    }
    {
        SCOPED_TRACE("an existing file");
        CaseDirectory d;
        writeText(d.file("out"), OLD_CONTENT);
        // 0640 differs from the 0644 that a umask of 022 would give, so a replacement created with
        // default rights is noticed.
        chmod(d.file("out").c_str(), 0640);
        ASSERT_TRUE(w.write(d.file("out")));
        EXPECT_NE(readText(d.file("out")), OLD_CONTENT);
        EXPECT_EQ(modeOf(d.file("out")) & 07777, 0640u) << "the replacement keeps the mode";
        expectOnly(d.path(), {"out"});
    }
    {
        SCOPED_TRACE("a symbolic link");
        CaseDirectory d;
        fs::create_directory(d.file("songs"));
        writeText(d.file("songs/real"), OLD_CONTENT);
        // The relative target counts from the link's own directory, not from the current one, so
        // the writer has to resolve it there.
        fs::create_symlink("songs/real", d.file("link"));
        ASSERT_TRUE(w.write(d.file("link")));
        EXPECT_TRUE(fs::is_symlink(d.file("link")));
        EXPECT_NE(readText(d.file("songs/real")), OLD_CONTENT);
        expectOnly(d.path(), {"link", "songs"});
        expectOnly(d.file("songs"), {"real"});
    }
    {
        SCOPED_TRACE("a dangling symbolic link");
        CaseDirectory d;
        fs::create_directory(d.file("songs"));
        fs::create_symlink(d.file("songs/absent"), d.file("link"));
        ASSERT_TRUE(w.write(d.file("link")));
        EXPECT_TRUE(fs::is_symlink(d.file("link")));
        EXPECT_TRUE(S_ISREG(modeOf(d.file("songs/absent"))));
        expectOnly(d.file("songs"), {"absent"});
    }
    {
        SCOPED_TRACE("a directory");
        CaseDirectory d;
        fs::create_directory(d.file("out"));
        EXPECT_FALSE(w.write(d.file("out")));
        EXPECT_TRUE(fs::is_directory(d.file("out")));
        expectOnly(d.path(), {"out"});
        expectOnly(d.file("out"), {});
    }
    {
        SCOPED_TRACE("a FIFO");
        CaseDirectory d;
        ASSERT_EQ(mkfifo(d.file("out").c_str(), 0644), 0);
        EXPECT_FALSE(w.write(d.file("out")));  // a writer that opened it would block here for ever
        EXPECT_TRUE(S_ISFIFO(modeOf(d.file("out"))));
        expectOnly(d.path(), {"out"});
    }
    // Making a character device needs privilege, so other users skip this case.
    if (runningAsRoot()) {
        SCOPED_TRACE("a device node");
        CaseDirectory d;
        ASSERT_EQ(mknod(d.file("out").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);  // as /dev/full
        EXPECT_FALSE(w.write(d.file("out")));
        EXPECT_TRUE(S_ISCHR(modeOf(d.file("out"))));
        expectOnly(d.path(), {"out"});
    }
    {
        SCOPED_TRACE("a read-only file");
        CaseDirectory d;
        writeText(d.file("out"), OLD_CONTENT);
        chmod(d.file("out").c_str(), 0444);
        // The child owns the directory as well and could rename a new file over the old one, so
        // the refusal has to come from the file's own mode 0444.
        giveToNobody(d.path());
        giveToNobody(d.file("out"));
        EXPECT_EQ(writeInChild(w, d.file("out"), becomeNobody), 1);
        EXPECT_EQ(readText(d.file("out")), OLD_CONTENT);
        expectOnly(d.path(), {"out"});
    }
    {
        SCOPED_TRACE("a read-only directory");
        CaseDirectory d;
        giveToNobody(d.path());
        // Without the write bit even the owner cannot create an entry here, a temporary file
        // included.
        chmod(d.path().c_str(), 0555);
        EXPECT_EQ(writeInChild(w, d.file("out"), becomeNobody), 1);
        expectOnly(d.path(), {});
    }
    {
        SCOPED_TRACE("a full file system");
        CaseDirectory d;
        writeText(d.file("out"), OLD_CONTENT);
        // The limit is set in the child only; it would otherwise stay in force for the later
        // cases.
        EXPECT_EQ(writeInChild(w, d.file("out"), [] { limitFileSize(false); }), 1);
        EXPECT_EQ(readText(d.file("out")), OLD_CONTENT);
        expectOnly(d.path(), {"out"});
    }
    {
        SCOPED_TRACE("a write killed half-way");
        CaseDirectory d;
        writeText(d.file("out"), OLD_CONTENT);
        EXPECT_EQ(writeInChild(w, d.file("out"), [] { limitFileSize(true); }), 128 + SIGXFSZ);
        EXPECT_EQ(readText(d.file("out")), OLD_CONTENT);
        EXPECT_EQ(entries(d.path()).size(), 2u) << "the killed write left its temporary file";
        // This second write runs in the test process, without the limit, and has to remove the
        // leftover as well as replace the file.
        ASSERT_TRUE(w.write(d.file("out")));
        EXPECT_NE(readText(d.file("out")), OLD_CONTENT);
        expectOnly(d.path(), {"out"});
    }
}

} // namespace vantor::test
