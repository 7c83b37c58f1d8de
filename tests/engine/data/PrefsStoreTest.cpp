/*
 * Tests the key-value store kept in one JSON file, and the atomic write beneath it. Several tests
 * write through one PrefsStore and open another on the same path, which shows what reached the
 * disk and not just memory. Others plant a damaged, unreadable or blocked file and check that the
 * trouble is logged while the store stays usable. The fixture gives a test its own folder and
 * silences the console.
 */
#include "engine/data/AtomicFile.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/PrefsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs from sharing a folder; remove_all then
        // clears what an aborted run with the same name left.
        folder_ = fs::temp_directory_path() /
                  ("ringout-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder_);
        // The config folder is not created here, so the first save has to make it.
        file_ = folder_ / "config" / "prefs.json";
        Debug::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // Detaches the shared accessor before its folder goes, so later tests do not inherit the
        // path.
        Prefs::SetPath({});
        fs::remove_all(folder_);
        Debug::SetConsoleEnabled(true);
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteRaw(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Counts folders as well as files, and throws if the parent folder does not exist.
    int FilesInFolder() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(file_.parent_path()))
            ++n;
        return n;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(PrefsStoreTest, ValuesSurviveAReopen) {
    {
        PrefsStore prefs(file_);
        prefs.SetString("nickname", "usagi \xe3\x81\x86");
        prefs.SetInt("langtype", 2);
        prefs.SetFloat("MasterVolume", 0.8f);
        prefs.SetString("staminaLastUpdatedAt", "637134336000000000");
        prefs.SetFloat("whole", 1.0f);
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
    }
    // The first store is already destroyed, so these values can only come from the file. The
    // floats are compared exactly: the text form must keep enough digits to give 0.8f back.
    PrefsStore prefs(file_);
    EXPECT_EQ(prefs.GetString("nickname"), "usagi \xe3\x81\x86");
    EXPECT_EQ(prefs.GetInt("langtype"), 2);
    EXPECT_EQ(prefs.GetFloat("MasterVolume"), 0.8f);
    EXPECT_EQ(prefs.GetString("staminaLastUpdatedAt"), "637134336000000000");
    EXPECT_EQ(prefs.GetFloat("whole"), 1.0f);  // stays a float, not an int
    EXPECT_FALSE(prefs.HasKey("gone"));
    EXPECT_EQ(FilesInFolder(), 1);  // no temporary left behind
}

TEST_F(PrefsStoreTest, MissingKeysAndOtherKindsGiveTheFallback) {
    PrefsStore prefs(file_);
    prefs.SetString("s", "text");
    prefs.SetInt("i", 3);
    prefs.SetFloat("f", 0.5f);
    EXPECT_EQ(prefs.GetFloat("MasterVolume", 0.8f), 0.8f);
    EXPECT_EQ(prefs.GetString("nickname"), "");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    // Kinds are not converted: the integer 3 read as a float gives the fallback -1, not 3.0.
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("f", "none"), "none");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_TRUE(prefs.HasKey("i"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("i"));
    EXPECT_EQ(PrefsStore(file_).HasKey("s"), false);
}

TEST_F(PrefsStoreTest, CrashBetweenWriteAndRenameKeepsTheOldFileWhole) {
    {
        PrefsStore prefs(file_);
        prefs.SetString("nickname", "kaeru");
        prefs.SetInt("langtype", 1);
    }
    const std::string before = Read(file_);
    struct Crash : std::runtime_error {
        Crash() : std::runtime_error("power lost") {}
    };
    // The callback runs once the temporary is written but before the rename. Its throw stands in
    // for a power cut, and the type declared above makes sure no other failure passes.
    EXPECT_THROW(WriteFileAtomically(file_, R"({"nickname":"new"})", [] { throw Crash(); }), Crash);
    EXPECT_EQ(Read(file_), before);
    // What a crash leaves: the old file and a stray temporary beside it.
    EXPECT_EQ(FilesInFolder(), 2);
    LogCapture capture;
    PrefsStore reopened(file_);
    EXPECT_EQ(reopened.GetString("nickname"), "kaeru");
    EXPECT_EQ(reopened.GetInt("langtype"), 1);
    EXPECT_TRUE(capture.Lines().empty());
    reopened.SetString("nickname", "after");
    EXPECT_EQ(PrefsStore(file_).GetString("nickname"), "after");
}

TEST_F(PrefsStoreTest, DamagedFileIsReportedOnceReadAsEmptyAndKeptAside) {
    // A cut-off object, valid JSON with the wrong root, and binary data. The length 9 is needed
    // because the bytes start with a NUL, where a plain C string would end.
    for (const std::string& damaged : {std::string(R"({"nickname":"kae)"), std::string("[1,2]"),
                                       std::string("\x00\x01garbage", 9)}) {
        fs::remove_all(folder_);
        WriteRaw(file_, damaged);
        LogCapture capture;
        PrefsStore prefs(file_);
        EXPECT_FALSE(prefs.HasKey("nickname"));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].type, LogType::Error);
        EXPECT_TRUE(capture.Contains("is damaged and was read as empty"));
        prefs.SetInt("langtype", 2);
        // The second write must not replace the copy set aside, which still has to hold the
        // damaged bytes.
        prefs.SetInt("langtype", 3);
        EXPECT_EQ(capture.Lines().size(), 1u);
        auto aside = file_;
        aside += ".damaged";
        EXPECT_EQ(Read(aside), damaged);
        EXPECT_EQ(PrefsStore(file_).GetInt("langtype"), 3);
    }
}

TEST_F(PrefsStoreTest, ValuesOfUnknownKindsAreDroppedTheRestKept) {
    // a, b and c have kinds the store does not keep, and d is 2^32, too large for an int: four
    // dropped, two kept.
    WriteRaw(file_, R"({"a":true,"b":null,"c":[1],"d":4294967296,"langtype":2,"n":"x"})");
    LogCapture capture;
    PrefsStore prefs(file_);
    EXPECT_EQ(prefs.GetInt("langtype"), 2);
    EXPECT_EQ(prefs.GetString("n"), "x");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("d"));
    EXPECT_TRUE(capture.Contains("4 value(s) of an unknown kind ignored"));
}

TEST_F(PrefsStoreTest, UnwritableFileIsReportedOnceAndValuesStayInMemory) {
    // The file's folder cannot be made: a plain file has its name.
    WriteRaw(file_.parent_path(), "not a folder");
    LogCapture capture;
    PrefsStore prefs(file_);
    prefs.SetInt("langtype", 2);
    // Both writes and the explicit Save fail on the same obstacle, yet one message is expected.
    prefs.SetInt("langtype", 1);
    EXPECT_EQ(prefs.GetInt("langtype"), 1);
    EXPECT_FALSE(prefs.Save());
    int errors = 0;
    for (const auto& line : capture.Lines())
        if (line.text.find("Prefs could not be saved") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Read(file_.parent_path()), "not a folder");
}

TEST_F(PrefsStoreTest, AFolderInTheFilesPlaceIsReportedAndLeftAlone) {
    // The inner folder makes the obstacle non-empty, so a save that replaced or cleared it would
    // show.
    fs::create_directories(file_ / "inside");
    LogCapture capture;
    PrefsStore prefs(file_);
    EXPECT_TRUE(capture.Contains("could not be read and was read as empty"));
    prefs.SetInt("langtype", 2);
    EXPECT_TRUE(capture.Contains("Prefs could not be saved"));
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    EXPECT_EQ(FilesInFolder(), 1);  // no temporary left behind
}

TEST_F(PrefsStoreTest, NonFiniteFloatIsRefused) {
    LogCapture capture;
    PrefsStore prefs(file_);
    prefs.SetFloat("MasterVolume", 0.5f);
    prefs.SetFloat("MasterVolume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("MasterVolume"), 0.5f);
    EXPECT_TRUE(capture.Contains("is not finite"));
}

TEST_F(PrefsStoreTest, SharedAccessorFollowsItsPath) {
    Prefs::SetPath(file_);
    Prefs::SetString("serialId", "abc");
    EXPECT_EQ(Prefs::Path(), file_);
    EXPECT_EQ(PrefsStore(file_).GetString("serialId"), "abc");
    // An empty path means no backing file: the earlier values vanish from view and Save reports
    // false. Setting the path again must load them from disk.
    Prefs::SetPath({});
    EXPECT_FALSE(Prefs::HasKey("serialId"));
    EXPECT_FALSE(Prefs::Save());
    Prefs::SetPath(file_);
    EXPECT_EQ(Prefs::GetString("serialId"), "abc");
}

}  // namespace
}  // namespace engine
