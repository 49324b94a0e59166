// A port whose device goes away while the conversation runs (a USB adapter pulled
// out, a cable with its converter unplugged): the status line says so, and nothing
// is sent while the port component tries to open the device again, once a second.
// The queue stays as it was.
//
// Once the port is back, the adapter may be plugged into another regulator. Before
// anything else goes out the regulator is asked for its type and serial number
// (identification texts 1 and 2), one read at a time at the head of the queue,
// the polling and the downloads held meanwhile. The same regulator, and the
// conversation goes on where it stood: the telegram that had no reply goes out
// again, the live values are polled again, and a download reads on from the record
// it waited for. The records read so far stay with the download, and the read
// position goes to the regulator only after they are stored, as always: nothing is
// lost, and nothing is read into the month files twice.
//
// Another regulator, and nothing of the old one's conversation may reach it: no
// read position, no record read at the old one's place in the ring, no settings
// edited from the old one's. A download ends as for good (what was read of the old
// regulator is stored, no position is written), a settings write is cut short, and
// the conversation ends for the host to open the port anew with its start-up
// reading. So it is too when the port went away in the start-up reading before the
// two texts had come: what was read cannot be told apart.
#include "app/Conversation.h"

#include "core/RegisterTables.h"
#include "core/RegulatorReplies.h"
#include "platform/TickClock.h"

namespace zeko {

namespace {

constexpr uint8_t IdentityTexts[] = {reg8::IdentText1, reg8::IdentText2};

} // namespace

void TConversation::PortLostEvent() {
    portLost_ = true;
    // A reply cut short by the loss is never completed by the bytes after it.
    parser_.ReceiveBuffer.clear();
    Report("Sériový port " + PortShortName() + " odpojen, zkouší se znovu otevřít.");
    events_.RegulatorAnswering(false);
}

void TConversation::PortBackEvent() {
    portLost_ = false;
    Report("Sériový port " + PortShortName() + " opět připojen.");
    // A start-up reading cancelled before the loss stays closed.
    if (phase_ == TConversationPhase::Closed)
        return;
    identity_ = TIdentityCheck{};
    identity_.Running = true;
    AskIdentity();
    // The time since the last reply counts from this read: the send timer would
    // otherwise find the reply before the loss long gone and send a second
    // telegram before this one's reply could come.
    LastReplyTick = GetTickCount();
    link_.SendNext();
}

void TConversation::AskIdentity() {
    const TRegisterEntry& entry = RegisterTableFor(tlg::StationRegulator)[IdentityTexts[identity_.Asked]];
    link_.QueueTelegramFirst(tlg::StationPC, tlg::StationRegulator, 0, tlg::KindIdent, entry.Address,
                             static_cast<uint8_t>(entry.Count & 0xFF), false);
}

void TConversation::HandleIdentityReply(const TReplyHeader& reply) {
    const uint8_t asked = IdentityTexts[identity_.Asked];
    if (reply.Mode != tlg::KindIdent || reply.WriteAck || reply.Address != RegisterOf(asked))
        return;  // not its answer: the read goes out again
    link_.DropHead();
    identity_.Texts[identity_.Asked] = DecodeIdentText(reply.Data, reply.DataLength);
    if (++identity_.Asked < std::size(IdentityTexts)) {
        AskIdentity();
        return;
    }
    identity_.Running = false;
    const auto& held = state_.IdentTexts;
    const bool known = !held[0].empty() && !held[1].empty();
    if (!known || identity_.Texts[0] != held[0] || identity_.Texts[1] != held[1]) {
        EndForAnotherRegulator(known);
        return;
    }
    if (download_.Phase == TDownloadPhase::ReadingRecords)
        RequeueRecordRead();
}

void TConversation::EndForAnotherRegulator(bool known) {
    const std::string who = TypeAndSerialText(identity_.Texts[0], identity_.Texts[1]);
    Report(known ? "Na sériovém portu " + PortShortName() + " odpovídá jiný regulátor: " + who +
                       ". Načte se jeho nastavení."
                 : "Na sériovém portu " + PortShortName() + " odpovídá regulátor: " + who +
                       ". Jeho nastavení se načte znovu.");
    AbandonSettingsWrite();
    AbandonDownload();
    if (phase_ == TConversationPhase::ReadingSettings)
        events_.HideProgress(TProgressKind::SettingsRead);
    // Nothing this conversation still holds may reach the regulator now behind the
    // port, and no reply of it is taken: closed as a cancelled start-up reading is.
    phase_ = TConversationPhase::Closed;
    link_.ClearQueue();
    link_.SetAddressRange(65535, 65535);
    events_.AnotherRegulator();
}

bool TConversation::RetryLostPort() { return link_.Port->ReopenLostLine(); }

} // namespace zeko
