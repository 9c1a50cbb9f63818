/*
 * Drives SettingsStore against a real folder on disk and checks what a save leaves there, what a
 * later load makes of it, and which messages are logged. The fixture's stores all point at one
 * temporary folder, so a second store plays the part of the next run and shares only the file with
 * the first. A LogCapture has to be open before the call whose messages are checked, which is why
 * the tests open one in a narrow scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app/PersistentStorage.h"
#include "platform/app/SettingsStore.h"
#include "platform/core/Log.h"
#include "support/TempFolder.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// TEST_F bodies are subclasses of their fixture, so they can use these helpers although they are
// protected.
class SettingsStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir / "settings.json"; }
    // Takes a path rather than assuming File(), so that a test can also plant a leftover temporary
    // file.
    void Write(const std::string& text, const fs::path& path) const {
        platformtest::TempFolder::Write(path, text);
    }
    std::string Read(const fs::path& path) const { return platformtest::TempFolder::Read(path); }
    SettingsStore Store() const { return SettingsStore(dir.String()); }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It suits messages whose tail the test does not pin down.
    static bool HasStart(const LogCapture& log, const std::string& start) {
        for (auto& e : log.entries)
            if (e.text.rfind(start, 0) == 0) return true;
        return false;
    }

    // Has to stay ahead of folder: members are initialised in the order they are declared, and
    // folder is bound through dir.Path().
    platformtest::TempFolder dir;
    const fs::path& folder = dir.Path();
};
}  // namespace

class PlatformSettingsStore : public SettingsStoreTest {};

TEST_F(PlatformSettingsStore, WhatIsSavedIsReadBackByTheNextRun) {
    {
        // The inner block ends this store and its capture before the next store loads, so only the
        // file can carry the values over.
        SettingsStore s = Store();
        LogCapture log;
        EXPECT_FALSE(s.Load());  // the first run: no file yet
        // Load also returns false for a broken file; the message is what tells a first run apart.
        EXPECT_TRUE(log.Has("Settings: no settings file at " + File().string() + " yet; using the defaults"));
        s.Set("volume", -6.5);
        s.Set("count", 3);
        s.Set("reduced", true);
        // A bare literal converts to bool more readily than to std::string, so reading "right"
        // back as text below shows that it was stored as text.
        s.Set("side", "right");
        s.Set("name", std::string("Endless Halls"));
        EXPECT_TRUE(s.Save());
    }
    SettingsStore again = Store();
    LogCapture log;
    EXPECT_TRUE(again.Load());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(again.GetNumber("volume", 0), -6.5);
    EXPECT_EQ(again.GetNumber("count", 0), 3);
    EXPECT_TRUE(again.GetBool("reduced", false));
    EXPECT_EQ(again.GetString("side", "left"), "right");
    EXPECT_EQ(again.GetString("name", ""), "Endless Halls");
    // 42 can only be the fallback, and asking for it must not add the key, as the next line
    // checks.
    EXPECT_EQ(again.GetNumber("missing", 42), 42);
    EXPECT_FALSE(again.Has("missing"));
    again.Remove("side");
    EXPECT_TRUE(again.Save());
    // Asked through a third store, because the second would lack the key even if its save had left
    // it in the file.
    SettingsStore third = Store();
    third.Load();
    EXPECT_FALSE(third.Has("side"));
    EXPECT_TRUE(third.Has("volume"));
}

TEST_F(PlatformSettingsStore, ABrokenFileGivesTheDefaultsAndAWarningNamingIt) {
    struct Case {
        const char* what;
        std::string text;
        // Compared as a prefix, so an entry may leave off the end of the message.
        std::string warning;
    };
    const std::string path = File().string();
    // The binary case gives its length, 4, because its leading zero byte would otherwise end the
    // string at once and repeat the empty case. The last two are valid JSON but not objects, so
    // they take the other warning.
    const Case cases[] = {
        {"empty", "",
         "Settings: " + path + " is not valid JSON (empty, truncated or malformed); using the defaults"},
        {"truncated", "{\"volume\": -6.5, \"red", "Settings: " + path + " is not valid JSON"},
        {"malformed", "volume = -6.5\n", "Settings: " + path + " is not valid JSON"},
        {"binary", std::string("\x00\xff\x13{", 4), "Settings: " + path + " is not valid JSON"},
        {"an array", "[1, 2, 3]", "Settings: " + path + " does not hold a JSON object; using the defaults"},
        {"a number", "7", "Settings: " + path + " does not hold a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.text, File());
        SettingsStore s = Store();
        LogCapture log;
        EXPECT_FALSE(s.Load());
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
        EXPECT_EQ(log.entries[0].text.rfind(c.warning, 0), 0u) << log.entries[0].text;
        // The truncated text does contain a volume of -6.5; getting 1 shows that nothing half read
        // was kept.
        EXPECT_EQ(s.GetNumber("volume", 1), 1);
        // The next save writes a whole file again.
        s.Set("volume", -3.0);
        EXPECT_TRUE(s.Save());
        SettingsStore fixed = Store();
        EXPECT_TRUE(fixed.Load());
        EXPECT_EQ(fixed.GetNumber("volume", 0), -3);
    }
}

TEST_F(PlatformSettingsStore, AValueOfTheWrongKindReadsAsItsFallbackWithOneWarningPerKey) {
    Write(R"({"volume": "loud", "reduced": 1, "side": false, "ok": 2, "nan": null})", File());
    SettingsStore s = Store();
    LogCapture log;
    EXPECT_TRUE(s.Load());
    EXPECT_EQ(s.GetNumber("volume", -1), -1);
    // Repeated on purpose: the second read must fall back again without a second warning.
    EXPECT_EQ(s.GetNumber("volume", -1), -1);
    // The file holds 1, which a loose conversion would turn into true, so the false fallback shows
    // that kinds are kept strictly apart.
    EXPECT_FALSE(s.GetBool("reduced", false));
    EXPECT_EQ(s.GetString("side", "left"), "left");
    EXPECT_EQ(s.GetNumber("nan", 5), 5);
    EXPECT_EQ(s.GetNumber("ok", 0), 2);
    const std::string at = "Settings: " + File().string() + ": ";
    EXPECT_EQ(log.Count(LogLevel::Warning, at + "\"volume\" should be a number; using the default"), 1);
    EXPECT_TRUE(log.Has(at + "\"reduced\" should be true or false; using the default"));
    EXPECT_TRUE(log.Has(at + "\"side\" should be a text; using the default"));
    // One each for volume, reduced, side and nan: null counts as a wrong kind, not as a missing
    // key.
    EXPECT_EQ(log.entries.size(), 4u);
}

TEST_F(PlatformSettingsStore, WritesAreAtomicAndEachSuccessfulOneIsSynced) {
    SettingsStore s = Store();
    s.Set("volume", -6.0);
    // Saves in earlier tests may have raised this static count, so only differences from it are
    // compared.
    const int syncs = PersistentStorage::SyncCount();
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(PersistentStorage::SyncCount(), syncs + 1);
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
    const std::string good = Read(File());

    // A crash in the middle of a save leaves a partial temporary file and the old file whole.
    Write("{\"volume\": -1", folder / "settings.json.tmp");
    SettingsStore afterCrash = Store();
    // The leftover is cut off in the middle, so a load that picked it up would return false.
    EXPECT_TRUE(afterCrash.Load());
    EXPECT_EQ(afterCrash.GetNumber("volume", 0), -6);
    afterCrash.Set("volume", -9.0);
    EXPECT_TRUE(afterCrash.Save());  // and the next save replaces the leftover
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
    EXPECT_EQ(PersistentStorage::SyncCount(), syncs + 2);

    // A save that cannot write its temporary file (here a folder stands in its way) changes nothing.
    const std::string before = Read(File());
    // A folder cannot be opened as a file for writing, whatever rights the user running the test
    // has.
    fs::create_directory(folder / "settings.json.tmp");
    afterCrash.Set("volume", -20.0);
    {
        LogCapture log;
        EXPECT_FALSE(afterCrash.Save());
        EXPECT_TRUE(HasStart(log, "Settings: cannot write " + (folder / "settings.json.tmp").string()));
    }
    EXPECT_EQ(Read(File()), before);
    EXPECT_EQ(PersistentStorage::SyncCount(), syncs + 2);
    // With the folder gone, the next save gets past its first step and can fail at the later one.
    fs::remove(folder / "settings.json.tmp");

    // Nor does one that cannot put the new file in place.
    fs::remove(File());
    // The temporary file can now be written, but a plain file cannot take the place of a folder.
    fs::create_directory(File());
    {
        LogCapture log;
        EXPECT_FALSE(afterCrash.Save());
        EXPECT_TRUE(HasStart(log, "Settings: cannot replace " + File().string()));
    }
    EXPECT_TRUE(fs::is_directory(File()));
    // The temporary file was already written when this save failed, so the save has to clear it
    // away itself.
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
    EXPECT_EQ(PersistentStorage::SyncCount(), syncs + 2);
    EXPECT_NE(good, "");
}

TEST_F(PlatformSettingsStore, AFolderThatDoesNotExistYetIsMadeAndNoFolderKeepsNothing) {
    // Neither a nor b exists, so Save has to make the whole chain of folders.
    SettingsStore nested((folder / "a" / "b").string());
    nested.Set("x", 1);
    EXPECT_TRUE(nested.Save());
    EXPECT_TRUE(fs::exists(folder / "a" / "b" / "settings.json"));

    // Built without a folder: loading and saving return false but log nothing, and values still
    // live in memory.
    SettingsStore memory;
    LogCapture log;
    EXPECT_FALSE(memory.HasFile());
    EXPECT_FALSE(memory.Load());
    memory.Set("x", 2);
    EXPECT_FALSE(memory.Save());
    EXPECT_EQ(memory.GetNumber("x", 0), 2);
    EXPECT_TRUE(log.entries.empty());
}
