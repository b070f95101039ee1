/*
 * Turns what the person was shown and answered into lines on the stream given at construction.
 * Messages, questions, titles and captions go through Printable, typed text through Quoted. Lines
 * end in a plain newline without a flush, so a failed write may show only once TranscriptCheck
 * flushes the stream.
 */
#include "keyfold-host/transcript.h"

#include "hostkit/text_quote.h"

namespace keyfold_host {
namespace {

using hostkit::DialogAction;
using hostkit::DialogElement;
using hostkit::DialogLayout;
using hostkit::Printable;

// The kind is tested along with the id, so a text or edit field with the same id is passed over.
// When no button matches, id 7 gives "button 7".
std::string ButtonName(const DialogLayout& layout, int32_t id) {
  for (const DialogElement& element : layout.elements) {
    if (element.kind == DialogElement::Kind::kButton && element.id == id) return element.label;
  }
  return "button " + std::to_string(id);
}

}  // namespace

void Transcript::Message(const std::string& text) { out_ << "message: " << Printable(text) << "\n"; }

void Transcript::Answer(const std::string& question, bool yes) {
  out_ << "question: " << Printable(question) << " -> " << (yes ? "yes" : "no") << "\n";
}

// Only an absent value reads as cancelled; an empty string still counts as chosen.
void Transcript::File(const std::string& title, const std::optional<std::string>& chosen) {
  out_ << "file selector: " << Printable(title) << " -> " << (chosen ? Printable(*chosen) : "cancelled") << "\n";
}

void Transcript::DialogOpened(const DialogLayout& layout) { out_ << "dialog: " << Printable(layout.title) << "\n"; }

void Transcript::DialogStep(const DialogLayout& layout, const DialogAction& action) {
  switch (action.kind) {
    case DialogAction::Kind::kType:
      out_ << "dialog: type " << hostkit::Quoted(action.text) << "\n";
      break;
    case DialogAction::Kind::kPress:
      out_ << "dialog: press " << Printable(ButtonName(layout, action.id)) << "\n";
      break;
    case DialogAction::Kind::kCloseWindow:
      out_ << "dialog: window closed\n";
      break;
  }
}

void Transcript::OkRefused() { out_ << "dialog: OK refused; the dialog stays open\n"; }

void Transcript::DialogNotShown(const std::string& why) { out_ << "dialog: not shown (" << why << ")\n"; }

}  // namespace keyfold_host
