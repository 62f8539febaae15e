// `cmake --install` into a scratch prefix: what the tree holds and the release it names, where the
// installed launcher starts the game and puts its configuration, and what the installed forge reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bytes.h"
#include "support/child_run.h"
#include "support/temp_dir.h"
#include "support/until_idle.h"

namespace fs = std::filesystem;

namespace {

// Installs the build once for the suite into a scratch prefix, then examines the result from
// outside by reading its files and running its programs in child processes. The suite's set-up
// leaves the prefix and the outcome of the install in two static pointers, and SetUp stops each
// test when that outcome is a failure. The tests share the one tree and must leave it as it is:
// the test that needs a damaged tree works on a copy, and another compares the tree before and
// after a series of launches.
const char *const DATAFILES[] = {"vswap", "maphead", "gamemaps", "vgadict", "vgahead", "vgagraph", "audiohed", "audiot"};
const char *const APPSTREAMCLI = "/usr/bin/appstreamcli";
// Folder and extension are kept apart because they differ in the one-episode set: its first file
// is bk1-share/vswap.bk1, while the other set has bk6/vswap.bk6.
const struct {
    const char *dir, *ext;
} SETS[] = {{"bk6", "bk6"}, {"bk1-share", "bk1"}};

// The result of FG_ReadFile is dropped, so a caller sees a failed read only through the text it
// gets. Tests that must report the read itself call FG_ReadFile directly.
std::string ReadText(const std::string &path)
{
    FgBytes bytes;
    FG_ReadFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Every file and link below dir, with its size, and its mode and time of last change.
std::map<std::string, std::string> Snapshot(const std::string &dir)
{
    // The map sorts by path, so two snapshots compare equal whatever order the directory iterator
    // used. The paths are full ones, so only snapshots of the same dir can be compared.
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
        struct stat s;
        // lstat describes a link itself and not what it points to, so a link that is replaced
        // shows up even when its target has not changed.
        lstat(entry.path().c_str(), &s);
        // Contents are not read. The time in nanoseconds gives away a rewrite that keeps the size,
        // and because folders are entries too, a file made and removed again still shows in the
        // time of its folder.
        files[entry.path().string()] = std::to_string(s.st_size) + " " + std::to_string(s.st_mode) + " " +
                                       std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
    }
    return files;
}

// Tests can run in any order, as none of them relies on what another one left in the tree.
class Installed : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string scratch = MakeTempDir();
        // Spaces, single quotes and a dollar sign break any script that splits or expands the
        // prefix instead of quoting it.
        prefix = new std::string(scratch + "/a prefix with 'quotes' and $signs");
        // What a game played in the build's set leaves beside it is not part of the set. So that
        // no test writes into the build's own folders, the build's install script runs with the
        // sets taken from copies that also hold a player's files; nothing else in it changes.
        const std::string built = BRAKMOOR_BUILD_DIR "/data/", copies = scratch + "/data/";
        // copy_file makes no directories, so each set's folder has to exist before its files are
        // copied.
        for (const auto &set : SETS) {
            fs::create_directories(copies + set.dir);
            for (const char *base : DATAFILES) {
                const std::string name = std::string(set.dir) + "/" + base + "." + set.ext;
                fs::copy_file(built + name, copies + name);
            }
            // These two files lie in the folder the install script copies from. If it took whole
            // folders instead of named files, an installed set would hold ten files and not eight.
            WriteTextFile(copies + set.dir + "/a player's notes.txt", "mine");
            WriteTextFile(copies + set.dir + "/config." + set.ext, "mine");
        }
        std::string script = ReadText(BRAKMOOR_BUILD_DIR "/cmake_install.cmake");
        size_t replaced = 0;
        // The search goes on behind the inserted path. Starting again at its beginning could find
        // the old path inside the new one and never end.
        for (size_t at = script.find(built); at != std::string::npos; at = script.find(built, at + copies.size())) {
            script.replace(at, built.size(), copies);
            replaced++;
        }
        // Two sets of eight files make 16 places. With any other count the script would still read
        // from the build's own folders or name a file twice, so it is not run. The status -1 makes
        // SetUp fail every test with this text.
        if (replaced != std::size(SETS) * std::size(DATAFILES)) {
            installed = new ChildResult{-1, "the install script names the build's data files " + std::to_string(replaced) +
                                                " times, not once each"};
            return;
        }
        const std::string installScript = scratch + "/cmake_install.cmake";
        WriteTextFile(installScript, script);
        installed = new ChildResult(RunInChild([&] {
            // Joined to standard output, cmake's error messages become part of the output that
            // SetUp prints on a failure.
            dup2(1, 2);
            // No shell stands between, so the quotes and the dollar sign in the prefix reach cmake
            // unchanged. cmake wants the -D definition before -P, or the script would run without
            // it.
            execl(BRAKMOOR_CMAKE, "cmake", ("-DCMAKE_INSTALL_PREFIX=" + *prefix).c_str(), "-P", installScript.c_str(),
                  static_cast<char *>(nullptr));
            // Reached only when execl fails. _exit leaves out the exit handlers and stream buffers
            // the child inherited from the test program, and the status 98 makes SetUp fail.
            _exit(98);
        }));
    }
    // Here rather than in the suite's set-up, where a failure would only mark the tests skipped.
    void SetUp() override { ASSERT_EQ(installed->status, 0) << installed->output; }

    struct Run {
        // Must exist, since Launch ends the child with status 99 when it can't change to it.
        std::string cwd;
        std::vector<std::string> args;
        std::map<std::string, std::string> env;   // an empty value unsets the variable
    };

    // Starts the installed launcher with SDL's dummy drivers, so neither a display nor a sound
    // device is needed. The environment and working directory are changed in the child, so one
    // case can't leak into the next. Unlike RunInstalled it does not redirect standard error
    // itself.
    static ChildResult Launch(Run run)
    {
        return RunUntilIdle([&] {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // Applied after the two driver variables, so a case could override those as well.
            for (const auto &[name, value] : run.env) {
                if (value.empty())
                    unsetenv(name.c_str());
                else
                    setenv(name.c_str(), value.c_str(), 1);
            }
            if (chdir(run.cwd.c_str()) != 0)
                _exit(99);
            ExecArgs(*prefix + "/bin/brakmoor", run.args);
        });
    }

    // Runs an installed program (or any other) with its standard error collected too.
    static ChildResult RunInstalled(const std::string &program, std::vector<std::string> args)
    {
        // The redirection comes before the exec because open descriptors pass on to the program
        // that replaces the child.
        return RunInChild([&] {
            dup2(1, 2);
            ExecArgs(program, args);
        });
    }

    // Both are allocated in SetUpTestSuite and kept until the process ends. Each way out of that
    // function sets installed, including the early return, so SetUp can read it without a null
    // check.
    static std::string *prefix;
    static ChildResult *installed;
};

std::string *Installed::prefix;
ChildResult *Installed::installed;

TEST_F(Installed, HoldsTheProgramsDataIconDesktopEntryAndManualPages)
{
    const std::string &p = *prefix;
    for (const char *program : {"/bin/brakmoor", "/bin/brakmoor-forge", "/libexec/brakmoor/Brakmoor",
                                "/libexec/brakmoor/Brakmoor-share"})
        EXPECT_EQ(access((p + program).c_str(), X_OK), 0) << program;
    for (const auto &set : SETS) {
        // The count finds files too many, the loop after it finds files missing or changed.
        // Together they pin the folder to exactly the set.
        size_t files = 0;
        for (const auto &entry : fs::directory_iterator(p + "/share/brakmoor/" + set.dir)) {
            (void)entry;
            files++;
        }
        EXPECT_EQ(files, std::size(DATAFILES)) << set.dir;
        for (const char *base : DATAFILES) {
            const std::string name = std::string("/") + set.dir + "/" + base + "." + set.ext;
            FgBytes installed, built;
            EXPECT_TRUE(FG_ReadFile(p + "/share/brakmoor" + name, installed)) << name;
            // Compared with the build's own files and not with the scratch copies they were
            // installed from.
            EXPECT_TRUE(FG_ReadFile(BRAKMOOR_BUILD_DIR "/data" + name, built)) << name;
            EXPECT_TRUE(installed == built) << name;
        }
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string icon = p + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                 "/apps/brakmoor.png";
        FgBytes png;
        ASSERT_TRUE(FG_ReadFile(icon, png)) << icon;
        // The checks below read up to byte 23: an 8-byte signature, 4 bytes of chunk length, 4 of
        // chunk type, then 4 each for width and height. The assertion keeps those reads inside the
        // vector.
        ASSERT_GE(png.size(), 24u);
        // Byte 0 of the signature is not a letter, so the name is in bytes 1 to 3.
        EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
        // The IHDR chunk: width and height, big-endian.
        EXPECT_EQ(png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19], size);
        // A 256-pixel icon stores the bytes 0, 0, 1, 0, and 1 << 8 gives 256. The shifts bind
        // tighter than the bars, so no brackets are needed.
        EXPECT_EQ(png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23], size);
    }
    // The launcher by its command name, so that a moved tree still starts from the menu.
    const std::string entry = ReadText(p + "/share/applications/" APPSTREAM_ID ".desktop");
    // The line breaks on both sides make the whole line match: a full path or an added argument
    // after Exec= would fail.
    EXPECT_NE(entry.find("\nExec=brakmoor\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=brakmoor\n"), std::string::npos) << entry;
    for (const char *file : {"/share/man/man6/brakmoor.6", "/share/man/man6/Brakmoor.6",
                             "/share/man/man6/Brakmoor-share.6", "/share/man/man1/brakmoor-forge.1",
                             "/share/metainfo/" APPSTREAM_ID ".metainfo.xml", "/share/doc/brakmoor/copyright",
                             "/share/doc/brakmoor/CHANGELOG.md"})
        EXPECT_NE(ReadText(p + file), "") << file;
    // The forge's sources, as the tree holds them.
    size_t sources = 0;
    // The walk goes over the source tree and looks each file up in the installation, so a file
    // left out of the install fails here, while an extra installed file does not.
    for (const auto &entry : fs::recursive_directory_iterator(BRAKMOOR_SOURCE_DIR "/data")) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), BRAKMOOR_SOURCE_DIR "/data").string();
        EXPECT_EQ(ReadText(p + "/share/brakmoor/forge/" + name), ReadText(entry.path().string())) << name;
        sources++;
    }
    // A floor under the count, so that the loop can't pass by finding few files or none.
    EXPECT_GE(sources, 60u);
}

// Every installed file that names the release names this one, and the programs answer --version.
TEST_F(Installed, EveryPlaceNamesThisRelease)
{
    const std::string &p = *prefix;
    const struct {
        const char *program, *answer;
    } programs[] = {{"/bin/brakmoor", "brakmoor " BRAKMOOR_VERSION "\n"},
                    {"/bin/brakmoor-forge", "brakmoor-forge " BRAKMOOR_VERSION "\n"}};
    for (const auto &program : programs) {
        // The whole output is compared, standard error included, so even a warning beside the
        // version line fails.
        ChildResult r = RunInstalled(p + program.program, {"--version"});
        EXPECT_EQ(r.status, 0) << program.program;
        EXPECT_EQ(r.output, program.answer);
    }
    for (const char *page : {"/share/man/man6/brakmoor.6", "/share/man/man6/Brakmoor.6", "/share/man/man1/brakmoor-forge.1"}) {
        const std::string text = ReadText(p + page);
        // Only the first line counts, the page's title line. The closing quote in the text sought
        // keeps a longer version number that merely begins with this one from matching.
        const std::string head = text.substr(0, text.find('\n'));
        EXPECT_NE(head.find(" \"" BRAKMOOR_RELEASE_DATE "\" \"Brakmoor " BRAKMOOR_VERSION "\" "), std::string::npos)
            << page << ": " << head;
    }
    EXPECT_NE(ReadText(p + "/share/metainfo/" APPSTREAM_ID ".metainfo.xml")
                  .find("<release version=\"" BRAKMOOR_VERSION "\" date=\"" BRAKMOOR_RELEASE_DATE "\">"),
              std::string::npos);
    const std::string changes = ReadText(p + "/share/doc/brakmoor/CHANGELOG.md");
    // Takes the first second-level heading, so the newest release has to stand at the top of the
    // change log. A third-level heading does not match, because a space must follow the two signs.
    const size_t entry = changes.find("\n## ");
    ASSERT_NE(entry, std::string::npos) << changes;
    // entry is the line break before the heading. With entry at 10 and the next break at 30, the
    // text starts at 11 and is 30 - 10 - 1 = 19 characters long, without either break.
    EXPECT_EQ(changes.substr(entry + 1, changes.find('\n', entry + 1) - entry - 1),
              "## " BRAKMOOR_VERSION " (" BRAKMOOR_RELEASE_DATE ")");
}

// AppStream's own validator accepts the metadata, hints included.
TEST_F(Installed, TheAppStreamDataValidates)
{
    if (access(APPSTREAMCLI, X_OK) != 0)
        GTEST_SKIP() << APPSTREAMCLI << " is not installed (scripts/setup-deps appstream)";
    // With --no-net the result does not depend on a network or on the pages the metadata links to.
    ChildResult r = RunInstalled(APPSTREAMCLI, {"validate", "--no-net", "--pedantic",
                                                *prefix + "/share/metainfo/" APPSTREAM_ID ".metainfo.xml"});
    EXPECT_EQ(r.status, 0) << r.output;
}

// The installed forge forges from the sources installed with it, found from its own place: a moved
// copy of the tree makes the build's own set, and names the file missing from its copy.
TEST_F(Installed, TheForgeReadsTheSourcesInstalledWithIt)
{
    const std::string scratch = MakeTempDir(), moved = scratch + "/moved";
    // Links are copied as links, as they would be in a tree moved by hand. Without the option
    // their targets would be copied in their place.
    fs::copy(*prefix, moved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    ChildResult forged = RunInstalled(moved + "/bin/brakmoor-forge", {"--set", "bk1", "--edition", "share", "--out", scratch + "/set"});
    ASSERT_EQ(forged.status, 0) << forged.output;
    for (const char *base : DATAFILES) {
        FgBytes made, built;
        EXPECT_TRUE(FG_ReadFile(scratch + "/set/" + base + ".bk1", made)) << base;
        EXPECT_TRUE(FG_ReadFile(std::string(BRAKMOOR_BUILD_DIR "/data/bk1-share/") + base + ".bk1", built)) << base;
        EXPECT_TRUE(made == built) << base;
    }
    const std::string glyphs = moved + "/share/brakmoor/forge/art/glyphs.txt";
    // The original prefix still holds its own glyphs.txt. A forge that looked there would succeed,
    // so the failure and the path in its message prove that the moved copy reads its own sources.
    ASSERT_TRUE(fs::remove(glyphs));
    ChildResult damaged = RunInstalled(moved + "/bin/brakmoor-forge", {"--set", "bk1", "--out", scratch + "/damaged"});
    EXPECT_NE(damaged.status, 0);
    EXPECT_NE(damaged.output.find(glyphs), std::string::npos) << damaged.output;
}

// --help and --version answer without a configuration directory or anything else being made.
TEST_F(Installed, TheLaunchersHelpAndVersionMakeNothing)
{
    const std::string scratch = MakeTempDir();
    fs::create_directories(scratch + "/home");
    fs::create_directories(scratch + "/work");
    const struct {
        std::vector<std::string> args;
        int status;
        const char *says;
    } cases[] = {
        {{"--version"}, 0, "brakmoor " BRAKMOOR_VERSION "\n"},
        {{"--share", "--version"}, 0, "brakmoor " BRAKMOOR_VERSION "\n"},
        {{"--help"}, 1, "Usage: Brakmoor [options]\n"},
        {{"--share", "--help"}, 1, "Usage: Brakmoor [options]\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.back());
        // With XDG_CONFIG_HOME unset and HOME pointing to an empty folder, a configuration
        // directory made by mistake would land in one of the two folders checked below.
        ChildResult r = Launch({scratch + "/work", c.args, {{"XDG_CONFIG_HOME", ""}, {"HOME", scratch + "/home"}}});
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // Status 1 marks the two help cases. rfind with position 0 matches only at the very start,
        // so the launcher's own usage line must come before the game's, which the check above
        // finds further on.
        if (c.status == 1) {
            EXPECT_EQ(r.output.rfind("Usage: brakmoor [--share] [options]\n", 0), 0u) << r.output;
        }
        EXPECT_TRUE(fs::is_empty(scratch + "/home"));
        EXPECT_TRUE(fs::is_empty(scratch + "/work"));
    }
}

// The game's manual page names every option its help text lists.
TEST_F(Installed, TheGamesManualPageCoversItsHelpText)
{
    // The game itself is started here and not the launcher, whose help text has a usage line of
    // its own in front.
    ChildResult help = RunInChild([] {
        execl((*prefix + "/libexec/brakmoor/Brakmoor").c_str(), "Brakmoor", "--help", static_cast<char *>(nullptr));
        _exit(98);
    });
    ASSERT_EQ(help.status, 1);
    const std::string page = ReadText(*prefix + "/share/man/man6/Brakmoor.6");
    int options = 0;
    // An option's line starts with a break, a space and two dashes, and at + 2 skips the first
    // two. For a line " --res <w>" whose break is at 0, the name starts at 2 and the next space is
    // at 7, so 7 - 2 = 5 characters give "--res".
    for (size_t at = help.output.find("\n --"); at != std::string::npos; at = help.output.find("\n --", at + 1)) {
        std::string option = help.output.substr(at + 2, help.output.find_first_of(" [\n", at + 2) - at - 2);
        // The page's source writes each dash as a backslash and a dash, so --res has to be sought
        // as \-\-res.
        std::string roff;
        for (char c : option)
            roff += c == '-' ? "\\-" : std::string(1, c);
        EXPECT_NE(page.find(roff), std::string::npos) << option;
        options++;
    }
    // Without a floor a change in the layout of the help text could leave the loop with nothing to
    // check.
    EXPECT_GE(options, 18);
}

// Where the launcher runs the game, and where the configuration file the game writes at its quit
// lands; nothing is ever written into the installed tree.
TEST_F(Installed, TheLauncherKeepsTheConfigurationOutOfTheInstalledTree)
{
    const std::string scratch = MakeTempDir();
    const std::string xdg = scratch + "/xdg", home = scratch + "/home", work = scratch + "/work";
    const std::string ownSet = scratch + "/own set";
    fs::create_directories(home);
    fs::create_directories(work);
    fs::create_directories(ownSet);
    // The game leaves its configuration beside a set it finds in the working directory, so this
    // case gets a copy and the build's folder stays as it was.
    for (const char *base : DATAFILES)
        fs::copy_file(std::string(BRAKMOOR_BUILD_DIR "/data/bk6/") + base + ".bk6", ownSet + "/" + base + ".bk6");
    const auto before = Snapshot(*prefix);
    const std::vector<std::string> quiet = {"--nowait", "--windowed", "--res", "320", "200"};
    // The case's own options go in front, which keeps --share in the first place, where the
    // launcher's usage line has it.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = more;
        args.insert(args.end(), quiet.begin(), quiet.end());
        return args;
    };
    struct Case {
        const char *what;
        Run run;
        std::string config;       // where the configuration file is to appear
        std::string notCreated;   // a directory that is to stay absent
    };
    // The order matters. The first case expects that home/.config does not exist, and the second
    // one makes it. The later cases use fresh folders, xdg2 to xdg4, so that nothing made earlier
    // can satisfy or spoil their checks.
    const Case cases[] = {
        {"XDG_CONFIG_HOME", {work, with({}), {{"XDG_CONFIG_HOME", xdg}, {"HOME", home}}}, xdg + "/brakmoor/config.bk6",
         home + "/.config"},
        {"HOME without XDG_CONFIG_HOME", {work, with({}), {{"XDG_CONFIG_HOME", ""}, {"HOME", home}}},
         home + "/.config/brakmoor/config.bk6", ""},
        {"a relative XDG_CONFIG_HOME counts as none", {work, with({}), {{"XDG_CONFIG_HOME", "rel"}, {"HOME", home}}},
         home + "/.config/brakmoor/config.bk6", work + "/rel"},
        {"--configdir, relative to where the launcher started",
         {work, with({"--configdir", "saves"}), {{"XDG_CONFIG_HOME", scratch + "/xdg2"}, {"HOME", home}}},
         work + "/saves/config.bk6", ""},
        {"the one-episode edition", {work, with({"--share"}), {{"XDG_CONFIG_HOME", scratch + "/xdg3"}, {"HOME", home}}},
         scratch + "/xdg3/brakmoor/config.bk1", ""},
        {"a data set in the working directory", {ownSet, with({}), {{"XDG_CONFIG_HOME", scratch + "/xdg4"}, {"HOME", home}}},
         ownSet + "/config.bk6", scratch + "/xdg4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChildResult r = Launch(c.run);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "");
        EXPECT_TRUE(fs::is_regular_file(c.config)) << c.config;
        if (!c.notCreated.empty()) {
            EXPECT_FALSE(fs::exists(c.notCreated)) << c.notCreated;
        }
    }
    // A configuration directory the launcher makes is its owner's alone.
    for (const std::string &dir : {xdg + "/brakmoor", home + "/.config/brakmoor"}) {
        // These two were made by the launcher in the first two cases above, while home itself was
        // made by this test.
        struct stat s;
        ASSERT_EQ(stat(dir.c_str(), &s), 0) << dir;
        // The mask drops the file type bits. Under the usual umask of 022 a directory made with
        // default rights would have 0755, so 0700 shows that the launcher asked for it.
        EXPECT_EQ(s.st_mode & 0777, 0700u) << dir;
    }
    // Compared inside EXPECT_TRUE, so a failure does not print two listings of the whole tree.
    EXPECT_TRUE(Snapshot(*prefix) == before);
}

// The user's file has the name of one of the set's data files and lies in the configuration
// directory. The launcher has to end with status 1 and leave its text alone, and the missing
// config.bk6 shows that no game ran to its quit.
TEST_F(Installed, TheLauncherNeverReplacesAFileOfTheUsers)
{
    const std::string xdg = MakeTempDir();
    fs::create_directories(xdg + "/brakmoor");
    WriteTextFile(xdg + "/brakmoor/vgagraph.bk6", "mine");
    ChildResult r = Launch({xdg, {"--nowait"}, {{"XDG_CONFIG_HOME", xdg}}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadText(xdg + "/brakmoor/vgagraph.bk6"), "mine");
    EXPECT_FALSE(fs::exists(xdg + "/brakmoor/config.bk6"));

    // A configuration directory that cannot be made is named.
    WriteTextFile(xdg + "/file", "");
    // xdg/file is a plain file, so no directory can be made below it, even by root. The child is
    // set up by hand because the message sought may come on standard error, which Launch does not
    // join to the output.
    ChildResult blocked = RunInChild([&] {
        dup2(1, 2);
        setenv("XDG_CONFIG_HOME", (xdg + "/file").c_str(), 1);
        if (chdir(xdg.c_str()) != 0)
            _exit(99);
        execl((*prefix + "/bin/brakmoor").c_str(), "brakmoor", "--nowait", static_cast<char *>(nullptr));
        _exit(98);
    });
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.output.find("brakmoor: the configuration directory \"" + xdg + "/file/brakmoor\" could not be created"),
              std::string::npos)
        << blocked.output;
}

}  // namespace
