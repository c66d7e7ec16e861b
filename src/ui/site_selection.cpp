/*
 * Drives the site checkboxes and the extra-hosts window against the shared SearchSession. The
 * other-sites box opens the window modally with this object; showList fills it from the session's
 * host list, and confirm stores the edited list in the session, then saves it to the host-list
 * file, closing the window only after the write succeeds.
 */
#include "ui/site_selection.h"

#include "files/run_directory.h"
#include "text/codepage.h"
#include "text/text_ops.h"

namespace shareseek {

using namespace control;

SiteSelection::SiteSelection(std::shared_ptr<SearchSession> session, DesktopServices& desktop,
                             ExtraSitesOpener& opener, UserFiles files)
    : session_(std::move(session)), desktop_(desktop), opener_(opener), files_(std::move(files)) {}

void SiteSelection::selectAll() {
    Controls& controls = *session_->controls;
    const bool ticked = controls.ticked(选择框_全部);
    for (const ControlName box : session_->checkBoxTable) {
        controls.setTicked(box, ticked);
        controls.setTicked(选择框1, ticked);
        controls.setEnabled(box, true);
    }
}

void SiteSelection::otherSites() {
    Controls& controls = *session_->controls;
    if (!controls.ticked(选择框1))
        return;
    controls.setTicked(选择框1, true);
    opener_.openModal(*this);
}

void SiteSelection::showList(ExtraSitesWindow& window) {
    window.setHostListText(session_->extraHosts);
}

void SiteSelection::confirm(ExtraSitesWindow& window) {
    const Text text = window.hostListText();
    if (trailingBytes(text, 1) == Text(";")) {
        desktop_.showMessage(literal(u8"请不用分号结尾！"));
        return;
    }
    session_->extraHosts = text;
    // A list that cannot be saved is said so, and the window stays open with it, so that
    // nothing typed is lost; the searches of this run use it all the same.
    if (!desktop_.writeFile(files_.hostList, toBytes(text))) {
        desktop_.showMessage(literal(u8"保存失败！无法写入文件：") +
                             pathForMessage(files_.hostList));
        return;
    }
    window.close();
}

// A host already listed, ignoring spaces around it, leaves the list untouched; otherwise it is
// appended with one separator: "a.com" or "a.com;" plus "b.com" gives "a.com;b.com", and a blank
// list gives just "b.com".
Text hostListWith(const Text& list, const Text& host) {
    for (const Text& listed : separate(list, Text(";")))
        if (stripSpaces(listed) == host)
            return list;
    const Text kept = stripSpaces(list);
    if (kept.empty())
        return host;
    return list + (trailingBytes(kept, 1) == Text(";") ? Text() : Text(";")) + host;
}

void SiteSelection::addService(ExtraSitesWindow& window, ShareKind kind) {
    window.setHostListText(
        hostListWith(window.hostListText(), Text(std::string(shareService(kind).mainHost))));
}

} // namespace shareseek
