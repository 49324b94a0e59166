// A USB serial adapter pulled out and plugged back in, against the simulated
// regulator: the program's port is a link that the simulator removes with its pty
// and points at a new pty when it plugs the line in again, as the adapter's device
// name goes and comes back.
#include "e2e/E2eSupport.h"

#include "core/RecordMemory.h"
#include "core/RegisterTables.h"
#include "core/Telegram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace zeko;
using namespace zeko::e2e;

namespace {

// The processor time a process has used so far, in seconds.
double ProcessorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The fields after the command name in parentheses: state is the third field,
    // user and system time the 14th and 15th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n)
        if (n >= 14)
            ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

size_t RecordReads(const test::RegsimLog& log) {
    size_t reads = 0;
    for (const Request& r : Requests(log))
        reads += r.Mode == tlg::KindRecords && !r.Write;
    return reads;
}

const std::string Gone = "Sériový port COM1 odpojen, zkouší se znovu otevřít.";
const std::string Back = "Sériový port COM1 opět připojen.";

// A ring of 600 records from 1.5.2024 on a regulator behind `device`, more options after.
std::vector<std::string> RingOnALink(const std::string& device, std::vector<std::string> more = {}) {
    std::vector<std::string> options{"--records", "600", "--first-index", "0", "--start", "2024-05-01 00:00",
                                     "--link", device};
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// Starts the download and pulls the adapter out once 40 records have been asked for.
void PullOutInADownload(Session& session) {
    ASSERT_TRUE(session.Started());
    session.zeko.Command("menu cmNactiZaznamy");
    ASSERT_TRUE(session.sim.WaitForLog([](const test::RegsimLog& log) { return RecordReads(log) >= 40; }));
    session.sim.TogglePlug();
    ASSERT_TRUE(session.zeko.WaitForLine(Gone));
}

// Regulator B: another serial number and type, other meter constants (100000,
// 200000, 300000, 400000) and output values (10.0 kVAr each), a ring of its own.
const std::vector<std::string> OtherRegulator{"--ident", "1=ZEKO M7 v2.20", "--ident", "2=V\xFDr.\xE8. 000999",
                                               "--poke", "0:0E50=A0860100400D0300E0930400801A0600",
                                               "--poke", "0:0E0B=64006400640064006400640064006400",
                                               "--records", "600", "--first-index", "0",
                                               "--start", "2024-06-01 00:00", "--seed", "7"};
const std::string Another =
    "Na sériovém portu COM1 odpovídá jiný regulátor: ZEKO M7 v2.20, Výr.č. 000999. Načte se jeho nastavení.";

// The adapter, pulled out, plugged into regulator B: `device` comes back pointing at
// B's line. Answers the log's size before, from which B is looked for.
size_t PlugIntoTheOther(const test::ZekoProcess& zeko, const test::RegsimProcess& b, const std::string& device) {
    const size_t before = zeko.Log().size();
    std::filesystem::create_symlink(b.PtyPath(), device);
    EXPECT_TRUE(zeko.WaitForLine(Back, 20000, before));
    EXPECT_TRUE(zeko.WaitForLine(Another, 20000, before));
    return before;
}

// The data of the writes that went out on a line apart from its start-up writes.
std::vector<Bytes> WritesAfterStart(const test::RegsimLog& log) {
    std::vector<Bytes> writes;
    for (const Request& r : Requests(log))
        if (r.Write && !(r.Mode == tlg::KindWorking && r.Address <= Registers::StartWrite2))
            writes.push_back(r.Data);
    return writes;
}

// Output 3 of the settings dialog open set to 7.0 kVAr, and the write confirmed.
void SetOutput3AndWrite(test::ZekoProcess& zeko) {
    zeko.Command("clicktab NastaveniForm/PageControl1 2");
    zeko.Command("clickcell NastaveniForm/Grd_Hodnota 0 2");
    zeko.Command("type NastaveniForm/Grd_Hodnota 7");
    zeko.Command("clicktab NastaveniForm/PageControl1 0");
    zeko.Command("click NastaveniForm/Btn_ZapisNastaveni");
}

// The texts after "Status <panel> " of the log, in order.
std::vector<std::string> PanelTexts(const std::vector<std::string>& log, int panel) {
    const std::string head = "Status " + std::to_string(panel) + " ";
    std::vector<std::string> texts;
    for (const std::string& line : test::LinesWith(log, head))
        texts.push_back(line.substr(line.find(head) + head.size()));
    return texts;
}

} // namespace

// Pulled out in the middle of a download, the adapter is told gone, the program
// waits quietly, and once it is plugged back in the download reads on: every record
// of the ring lands in its month file once, the position after the last one goes
// back, and the live values are shown again.
TEST(PortLoss, ADownloadGoesOnWhenTheAdapterIsPluggedBackIn) {
    test::TempDir adapter;
    const std::string device = adapter / "ttyUSB0";
    Session session(RingOnALink(device), 150, {{"ZEKO_COM1", device}});
    auto& [dir, sim, zeko] = session;
    ASSERT_NO_FATAL_FAILURE(PullOutInADownload(session));
    // While it is out the program sends nothing and spends next to no processor
    // time on its tries to open the device again.
    const size_t heard = sim.Log().size();
    const double before = ProcessorSeconds(zeko.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_LT(ProcessorSeconds(zeko.Pid()) - before, 0.5);
    EXPECT_EQ(sim.Log().size(), heard);
    for (const std::string& line : test::LinesWith(zeko.Log(), "Status 0 "))
        EXPECT_EQ(line.find("Regulátor neodpovídá."), std::string::npos) << line;
    // The live-values window says why its values are old.
    EXPECT_FALSE(test::LinesWith(zeko.Log(), "|Sériový port je odpojen. Poslední hodnoty z ").empty());
    const std::string picture = std::string(ZEKO_ARTEFACT_DIR) + "/port-lost-program.png";
    std::filesystem::create_directories(ZEKO_ARTEFACT_DIR);
    zeko.Command("grab " + picture);
    ASSERT_TRUE(zeko.WaitForLine("Command grab"));

    sim.TogglePlug();
    ASSERT_TRUE(zeko.WaitForLine(Back));
    const size_t back = zeko.Log().size();
    ASSERT_TRUE(zeko.WaitForLine("Pozice záznamů PC zapsána", 120000));
    ASSERT_TRUE(zeko.WaitForLine("Online ", 20000, back));
    EXPECT_EQ(zeko.Close(), 0);

    const test::RegsimLog log = sim.Log();
    const auto expected = ExpectedMonthFiles(sim, 0, 600, InputConstantsFrom(log));
    const auto stored = MonthFiles(dir);
    ASSERT_EQ(stored.size(), expected.size());
    for (const auto& [path, bytes] : expected) {
        ASSERT_EQ(stored.count(path), 1u) << path;
        EXPECT_TRUE(stored.at(path) == bytes) << path;
    }
    const std::vector<Bytes> positions = WritesTo(log, tlg::KindSettings, Registers::ReadPosition);
    ASSERT_FALSE(positions.empty());
    for (const Bytes& data : positions)
        EXPECT_EQ(data, PositionData(600));
}

// The port of the menu chosen again: with the adapter in, a port that did not open
// at start opens, without the question of a port change; while the conversation
// runs, nothing happens; with the adapter out again the user is told why it does not
// open, and the program takes it up by itself once it is plugged back in.
TEST(PortLoss, ChoosingTheSamePortAgainOpensItWhenItIsThere) {
    test::TempDir adapter;
    const std::string device = adapter / "ttyUSB0";
    test::TempDir dir;
    test::RegsimProcess sim({"--link", device});
    sim.TogglePlug();
    ASSERT_TRUE(WaitUntil([&] { return !Exists(device); }));
    auto environment = FastTiming(sim);
    environment["ZEKO_COM1"] = device;
    test::ZekoProcess zeko(dir.Path(), environment);
    ASSERT_TRUE(zeko.WaitForLine("MessageDlg Warning [OK] Daný sériový port neexistuje nebo se právě používá !"));

    sim.TogglePlug();
    ASSERT_TRUE(WaitUntil([&] { return Exists(device); }));
    zeko.Command("menu cmCom1");
    ASSERT_TRUE(zeko.WaitForLine("Nastavení načteno"));
    ASSERT_TRUE(PolledAgain(sim, 2));
    zeko.Command("menu cmCom1");
    ASSERT_TRUE(PolledAgain(sim, 2));
    EXPECT_EQ(zeko.CountLines("Nastavení načteno"), 1u);
    EXPECT_TRUE(test::LinesWith(zeko.Log(), "Chcete opravdu změnit komunikační port?").empty());
    EXPECT_EQ(zeko.CountLines("MessageDlg "), 1u);

    sim.TogglePlug();
    ASSERT_TRUE(zeko.WaitForLine(Gone));
    const size_t gone = zeko.Log().size();
    zeko.Command("menu cmCom1");
    ASSERT_TRUE(zeko.WaitForLine("MessageDlg Warning [OK] Daný sériový port neexistuje nebo se právě používá !", 20000,
                                 gone));
    sim.TogglePlug();
    ASSERT_TRUE(zeko.WaitForLine(Back));
    ASSERT_TRUE(PolledAgain(sim, 2));
    EXPECT_EQ(zeko.CountLines("Nastavení načteno"), 1u);
    EXPECT_EQ(zeko.Close(), 0);
}

// The adapter pulled out of regulator A in the middle of a download and plugged
// into regulator B: the device path comes back pointing at B. Before anything else
// B is asked for its type and serial number; another one, the download ends as
// with "Zruš" but writes no position, and the start-up reading runs as after
// choosing the port: the program holds and shows B. Nothing of A's conversation
// reaches B, A's records are stored with A's constants and B's not at all, and a
// settings write afterwards sends B's settings.
TEST(PortLoss, AnotherRegulatorBehindThePortThatComesBackGetsNothingOfTheOldOnesAndIsShown) {
    test::TempDir adapter;
    const std::string device = adapter / "ttyUSB0";
    test::RegsimProcess b(OtherRegulator);
    Session session(RingOnALink(device, {"--delay", "10"}), 150, {{"ZEKO_COM1", device}});
    auto& [dir, a, zeko] = session;
    ASSERT_NO_FATAL_FAILURE(PullOutInADownload(session));
    const size_t back = PlugIntoTheOther(zeko, b, device);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(zeko.WaitForLine("Nastavení načteno", 20000, back));
    ASSERT_TRUE(zeko.WaitForLine("Online ", 20000, zeko.Log().size()));
    const std::string cancelled = "Načítání záznamů zrušeno, uloženo záznamů: ";
    ASSERT_TRUE(zeko.WaitForLine(cancelled, 20000, back));
    const std::string line = test::LinesWith(zeko.Log(), cancelled).front();
    const uint32_t stored = static_cast<uint32_t>(std::stoul(line.substr(line.find(cancelled) + cancelled.size())));
    EXPECT_GE(stored, 39u);  // the 40th reply may have been cut off
    EXPECT_LT(stored, 600u);
    // The status bar names B.
    const std::vector<std::string> log = zeko.Log();
    ASSERT_FALSE(PanelTexts(log, 3).empty());
    EXPECT_TRUE(PanelTexts(log, 3).back().starts_with("ZEKO M7 v2.20")) << PanelTexts(log, 3).back();
    EXPECT_TRUE(PanelTexts(log, 4).back().starts_with("Výr.č. 000999")) << PanelTexts(log, 4).back();
    std::filesystem::create_directories(ZEKO_ARTEFACT_DIR);
    zeko.Command("grab " + std::string(ZEKO_ARTEFACT_DIR) + "/jiny-regulator-program.png");

    // Output 3 set to 7.0 kVAr: the group goes out with B's other values.
    zeko.Command("menu cmNastaveniRegulatoru");
    SetOutput3AndWrite(zeko);
    ASSERT_TRUE(zeko.WaitForLine("Nastavení regulátoru zapsáno", 20000, back));
    EXPECT_EQ(zeko.CountLines("CommandFailed"), 0u);
    EXPECT_EQ(zeko.Close(), 0);

    // B's line, byte for byte: its type and serial number, then the start-up
    // writes and reading as at a start, then the live values and the write; no
    // record read, no upper address byte, no read position.
    const test::RegsimLog bLog = b.Log();
    const std::vector<std::string> rx = RxTelegrams(bLog);
    std::vector<std::string> expected{Hex(Table(0, 3, 0)), Hex(Table(0, 3, 1)),
                                      Hex(Explicit(1, 1, Registers::StartWrite1, {0x40}, 0x40)),
                                      Hex(Explicit(1, 1, Registers::StartWrite2, {0x01}, 1))};
    for (const std::string& request : StartupChain())
        expected.push_back(request);
    const std::vector<std::string> collapsed = Collapse(rx);
    ASSERT_GE(collapsed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(collapsed[i], expected[i]) << "request " << i;
    Bytes values(16);
    for (size_t n = 0; n < 8; ++n)
        values[2 * n] = 0x64;
    values[4] = 70;
    for (const Request& r : Requests(bLog))
        EXPECT_NE(r.Mode, tlg::KindRecords);
    EXPECT_EQ(WritesAfterStart(bLog), (std::vector<Bytes>{values, values}));

    // A's records read before the loss, with A's constants, and nothing of B; A's
    // position stays, so its next download reads the rest.
    const test::RegsimLog aLog = a.Log();
    EXPECT_TRUE(MonthFiles(dir) == ExpectedMonthFiles(a, 0, stored, InputConstantsFrom(aLog)));
    EXPECT_TRUE(WritesTo(aLog, tlg::KindSettings, Registers::ReadPosition).empty());
}

// The settings dialog open while the adapter goes from regulator A to regulator B:
// its edit began from A's settings, so confirming it writes nothing to B and says
// why; B's settings are read once the dialog is closed.
TEST(PortLoss, ASettingsDialogConfirmedAfterAnotherRegulatorAnsweredWritesNothing) {
    test::TempDir adapter;
    const std::string device = adapter / "ttyUSB0";
    test::RegsimProcess b(OtherRegulator);
    Session session(RingOnALink(device), 150, {{"ZEKO_COM1", device}});
    auto& [dir, a, zeko] = session;
    ASSERT_TRUE(session.Started());
    zeko.Command("menu cmNastaveniRegulatoru");
    ASSERT_TRUE(zeko.WaitForLine("Shown NastaveniForm"));
    a.TogglePlug();
    ASSERT_TRUE(zeko.WaitForLine(Gone));
    const size_t back = PlugIntoTheOther(zeko, b, device);
    ASSERT_FALSE(HasFailure());
    SetOutput3AndWrite(zeko);
    ASSERT_TRUE(zeko.WaitForLine("MessageDlg Warning [OK] Nastavení nebylo zapsáno: na sériovém portu nyní odpovídá "
                                 "jiný regulátor, jeho nastavení se načte znovu.",
                                 20000, back));
    ASSERT_TRUE(zeko.WaitForLine("Nastavení načteno", 20000, back));
    ASSERT_TRUE(PolledAgain(b, 2));
    EXPECT_EQ(zeko.CountLines("CommandFailed"), 0u);
    EXPECT_EQ(zeko.Close(), 0);
    EXPECT_TRUE(WritesAfterStart(b.Log()).empty());
    EXPECT_TRUE(WritesAfterStart(a.Log()).empty());
    EXPECT_EQ(Collapse(RxTelegrams(b.Log())).front(), Hex(Table(0, 3, 0)));
}
