/*
 * Keeps the program-wide dialog service in an atomic pointer and falls back to a scripted instance
 * with no answers. The scripted dialogs answer each box with the next queued answer of its kind,
 * taken under the mutex. Each call then logs one line and hands it to the sink. A save dialog goes
 * on taking answers until SaveDialogTakes accepts one, which may ask the overwrite question
 * through the notifier's message boxes.
 */
#include "platform/UserDialogs.h"

#include <atomic>

#include "platform/Notifier.h"
#include "platform/ProgramDir.h"

namespace zeko {

namespace {
std::atomic<UserDialogs*> installed{nullptr};
} // namespace

UserDialogs& CurrentDialogs() {
    // A function-local static, built on first use and never given a script, so every box it serves
    // counts as cancelled.
    static ScriptedDialogs fallback;
    UserDialogs* d = installed.load();
    return d ? *d : fallback;
}

void SetDialogs(UserDialogs* dialogs) { installed.store(dialogs); }

bool ConfirmOverwrite(const std::string& fileName) {
    return MessageDlg(ExtractFileName(fileName) + " již existuje.\nChcete jej nahradit?", TMsgDlgType::mtWarning,
                      TMsgDlgButtons::mbYesNo) == TModalResult::mrYes;
}

bool SaveDialogTakes(const TFileDialogRequest& request, const std::string& fileName) {
    const std::string folder = ExtractFileDir(fileName);
    // An empty folder (a bare file name) skips the check, so such a name meets only the overwrite
    // question.
    if (!folder.empty() && !DirectoryExists(folder)) {
        MessageDlg(fileName + "\nCesta neexistuje.\nZkontrolujte, zda byla zadána správná cesta.",
                   TMsgDlgType::mtWarning);
        return false;
    }
    return !request.OverwritePrompt || !FileExists(fileName) || ConfirmOverwrite(fileName);
}

void ScriptedDialogs::AnswerInput(std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    inputAnswers_.push_back({true, std::move(value)});
}

void ScriptedDialogs::AnswerFile(std::string fileName) {
    std::lock_guard<std::mutex> lock(mutex_);
    fileAnswers_.push_back({true, std::move(fileName)});
}

void ScriptedDialogs::CancelFile() {
    std::lock_guard<std::mutex> lock(mutex_);
    fileAnswers_.push_back({false, {}});
}

void ScriptedDialogs::SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(sink);
}

std::vector<std::string> ScriptedDialogs::Log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

bool ScriptedDialogs::Take(std::deque<Answer>& answers, std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (answers.empty())
        return false;
    // The answer is copied before pop_front, since a reference to the front would dangle after it;
    // a cancelled answer leaves `value` as it was.
    const Answer answer = answers.front();
    answers.pop_front();
    if (answer.Given)
        value = answer.Text;
    return answer.Given;
}

void ScriptedDialogs::Write(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(line);
        // The sink is copied under the lock and called after its release, so a sink that calls Log
        // or SetLogSink does not block on the same mutex.
        sink = sink_;
    }
    if (sink)
        sink(line);
}

bool ScriptedDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    const bool given = Take(inputAnswers_, value);
    Write("InputQuery " + caption + " | " + prompt + " -> " + (given ? value : "cancel"));
    return given;
}

bool ScriptedDialogs::FileAnswer(const char* kind, const TFileDialogRequest& request, std::string& fileName) {
    const bool given = Take(fileAnswers_, fileName);
    Write(std::string(kind) + " " + request.Title + " -> " + (given ? fileName : "cancel"));
    return given;
}

bool ScriptedDialogs::OpenFileDialog(const TFileDialogRequest& request, std::string& fileName) {
    return FileAnswer("OpenDialog", request, fileName);
}

bool ScriptedDialogs::SaveFileDialog(const TFileDialogRequest& request, std::string& fileName) {
    // Each refused name uses up one file answer: answers "x/a.txt" (folder missing) then "b.txt"
    // log two SaveDialog lines and return b.txt; an empty queue ends it as cancelled.
    while (FileAnswer("SaveDialog", request, fileName))
        if (SaveDialogTakes(request, fileName))
            return true;
    return false;
}

} // namespace zeko
