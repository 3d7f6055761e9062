/*
 * Builds pseudo-random but reproducible slide text from fixed word lists: a splitmix64 step in
 * CorpusRandom::next feeds every choice, and each TextMaker method draws from the one CorpusRandom
 * it holds by reference. Because all methods share that one stream, the text for a seed depends on
 * the exact order and number of calls, so adding a draw anywhere, or reordering calls, changes
 * everything produced after it. Titles come from patterns whose placeholders are filled by
 * replaceAll. Bullets and sentences are built from noun phrases joined by verbs and prepositions.
 * Addresses are made from the name and domain lists.
 */
#include "bench/corpus_text.h"

#include <cctype>

namespace quorvane::bench {
namespace {

using Words = std::vector<std::string>;

// pick indexes these lists with below(size()), so each list must stay non-empty. Adding, removing
// or reordering an entry changes the text for every seed.
const Words kNouns = {
    "budget",    "roadmap",   "pipeline",  "customer",   "supplier",    "forecast",  "milestone",
    "release",   "team",      "market",    "strategy",   "workshop",    "prototype", "survey",
    "contract",  "warehouse", "platform",  "dashboard",  "audit",       "pilot",     "rollout",
    "backlog",   "revenue",   "margin",    "onboarding", "campaign",    "partner",   "network",
    "inventory", "schedule",  "quality",   "training",   "integration", "service",   "department",
    "region",    "portfolio", "benchmark", "deadline",   "process",     "report",    "office",
};
const Words kAdjectives = {
    "quarterly", "regional", "new",      "key",       "shared",    "critical", "annual",
    "internal",  "external", "flexible", "scalable",  "strategic", "current",  "proposed",
    "reduced",   "improved", "monthly",  "long-term", "digital",   "local",    "overall",
};
const Words kVerbs = {
    "improves", "reduces",  "supports",   "extends", "replaces", "covers",   "drives",
    "includes", "requires", "simplifies", "speeds",  "tracks",   "delivers", "affects",
};
const Words kPrepositions = {"for", "across", "within", "beyond", "after", "before", "with"};
const Words kDeterminers = {"the", "our", "each", "every", "this", "a"};
const Words kPlaces = {"Zürich", "São Paulo", "Kraków",  "Malmö",    "Québec",
                       "Lyon",   "Osaka",     "Nairobi", "Auckland", "Toronto"};
// title() fills {A}, {N}, {P}, {Q} and {Y}, and patterns without placeholders come through
// unchanged.
const Words kTitlePatterns = {
    "Quarterly Review: {A} {N}",
    "{A} {N} – Status",
    "Next Steps for the {N}",
    "{N} Overview",
    "Lessons Learned",
    "Why the {N} Matters",
    "{A} {N} in {P}",
    "Timeline & Budget",
    "Open Questions",
    "Agenda",
    "Risks and Mitigations",
    "Results (Q{Q} {Y})",
};
// The names are plain ASCII, so lower() and substr(0, 1) in person() act on whole letters.
const Words kFirstNames = {
    "Anna",  "Bruno", "Chiara", "Daniel", "Elif",   "Farid",  "Greta", "Hiro",
    "Ines",  "Jonas", "Keiko",  "Liam",   "Maria",  "Nils",   "Olga",  "Pedro",
    "Quinn", "Rosa",  "Sven",   "Tariq",  "Ulla",   "Victor", "Wen",   "Ximena",
    "Yusuf", "Zofia", "Amir",   "Bea",    "Carlos", "Dana",   "Emil",  "Fatima",
};
const Words kLastNames = {
    "Berg",    "Costa",    "Dubois", "Eriksen", "Fischer",  "Garcia", "Hansen",   "Ito",
    "Jensen",  "Kowalski", "Larsen", "Moreau",  "Nakamura", "Okafor", "Petrov",   "Quinto",
    "Rossi",   "Schmidt",  "Tanaka", "Umarov",  "Vargas",   "Weber",  "Xu",       "Yilmaz",
    "Zanetti", "Andersen", "Bauer",  "Chen",    "Dimitrov", "Evans",  "Ferreira", "Gomez",
};
const Words kDomains = {
    "example.com",       "example.org",          "example.net",    "mail.example.com",
    "sales.example.org", "research.example.net", "eu.example.com", "team.example.org",
};
// The only source for sharedMailbox(), so the same six addresses recur throughout the corpus.
const Words kSharedMailboxes = {
    "info@example.com",   "press@example.org",   "support@example.net",
    "events@example.com", "careers@example.org", "privacy@example.net",
};

// Each byte is cast to unsigned char before std::tolower, since passing a negative char value, as
// a UTF-8 byte would be, is undefined.
std::string lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Only the first byte is changed, and an empty string is returned as it came. Callers pass words
// from the ASCII lists.
std::string capitalised(std::string text) {
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return text;
}

// The search resumes after the inserted text, so a replacement that contains the placeholder is
// not scanned again. For example, "{A} {N}" with "{N}" replaced by "Budget" becomes "{A} Budget"
// after one pass. Callers pass non-empty placeholders.
void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

}  // namespace

// Each call adds a fixed odd constant to the state, then scrambles the sum with two
// xor-shift-multiply rounds and a final xor-shift. Unsigned wrap-around is defined, so the n-th
// output depends only on the seed and n.
std::uint64_t CorpusRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Makes three or four draws: a determiner, then a 70% chance of an adjective, then a noun.
// Examples are "the quarterly budget" and "our team".
std::string TextMaker::nounPhrase() {
    std::string text = random_.pick(kDeterminers) + " ";
    if (random_.chance(70)) {
        text += random_.pick(kAdjectives) + " ";
    }
    return text + random_.pick(kNouns);
}

// Odd joins use a verb and even joins a preposition. For example, 3 gives "NP verb NP prep NP".
// Since the loop starts at 1, 0 or 1 both give a single noun phrase.
std::string TextMaker::words(std::size_t phrases) {
    std::string text = nounPhrase();
    for (std::size_t i = 1; i < phrases; ++i) {
        text += " " + (i % 2 == 1 ? random_.pick(kVerbs) : random_.pick(kPrepositions)) + " " +
                nounPhrase();
    }
    return text;
}

// title() draws the adjective, noun, place, quarter and year whatever pattern is picked, so each
// call advances the stream by the same six draws.
std::string TextMaker::title() {
    std::string title = random_.pick(kTitlePatterns);
    replaceAll(title, "{A}", capitalised(random_.pick(kAdjectives)));
    replaceAll(title, "{N}", capitalised(random_.pick(kNouns)));
    replaceAll(title, "{P}", random_.pick(kPlaces));
    replaceAll(title, "{Q}", std::to_string(random_.between(1, 4)));
    replaceAll(title, "{Y}", std::to_string(random_.between(2019, 2025)));
    return title;
}

// Uses 2 or 3 phrases, then below(8): cases 0 to 2 each add a suffix with chance 1/8, and the
// other 5/8 add nothing.
std::string TextMaker::bullet() {
    std::string text = capitalised(words(random_.between(2, 3)));
    switch (random_.below(8)) {
        case 0:
            text += " (" + std::to_string(random_.between(2, 95)) + "%)";
            break;
        case 1:
            text += ": " + random_.pick(kPlaces);
            break;
        case 2:
            text += " – see appendix";
            break;
        default:
            break;
    }
    return text;
}

// The steps are an optional "which" clause (40%), an optional percentage and quarter (25%), a
// final "." (85%) or "?" (15%), and then a 30% chance of a second, quoted sentence.
std::string TextMaker::sentence() {
    std::string text = capitalised(words(random_.between(2, 4)));
    if (random_.chance(40)) {
        text += ", which " + random_.pick(kVerbs) + " " + words(random_.between(1, 2));
    }
    if (random_.chance(25)) {
        text += " by " + std::to_string(random_.between(2, 40)) + "% in Q" +
                std::to_string(random_.between(1, 4));
    }
    text += random_.chance(85) ? "." : "?";
    if (random_.chance(30)) {
        text += " \"" + capitalised(words(random_.between(2, 3))) + "\" was the feedback.";
    }
    return text;
}

// The draws run in this order: first name, last name, domain, form, the number for form 2 only,
// and the 10% case choice. For Anna Berg the forms give "anna.berg", "a.berg", "anna_berg42" (0 to
// 89) and "anna-b".
Person TextMaker::person() {
    Person who{random_.pick(kFirstNames), random_.pick(kLastNames), {}};
    // A reference into the static list, so it stays valid after the function returns.
    const std::string& domain = random_.pick(kDomains);
    std::string local;
    switch (random_.below(4)) {
        case 0:
            local = lower(who.first) + "." + lower(who.last);
            break;
        case 1:
            local = lower(who.first.substr(0, 1)) + "." + lower(who.last);
            break;
        case 2:
            local = lower(who.first) + "_" + lower(who.last) + std::to_string(random_.below(90));
            break;
        default:
            local = lower(who.first) + "-" + lower(who.last.substr(0, 1));
            break;
    }
    // Capitals now and then: the run lists an address once whatever its case.
    who.address =
        random_.chance(10) ? who.first + "." + who.last + "@" + domain : local + "@" + domain;
    return who;
}

std::string TextMaker::sharedMailbox() {
    return random_.pick(kSharedMailboxes);
}

// below(7) selects the layout, and case 6 falls to the mailto default. The address is copied
// exactly as stored in who.address, capitals included.
std::string TextMaker::contactLine(const Person& who) {
    const std::string name = who.first + " " + who.last;
    switch (random_.below(7)) {
        case 0:
            return "Contact: " + name + " <" + who.address + ">";
        case 1:
            return "Questions? Write to " + who.address + " or call +1 555 01" +
                   std::to_string(random_.between(10, 99));
        case 2:
            return "E-mail: " + who.address + " | Phone: +44 20 7946 0" +
                   std::to_string(random_.between(100, 999));
        case 3:
            return name + " (" + who.address + "), " + random_.pick(kPlaces);
        case 4:
            // The final period sticks to the word, which then is no address: left as users
            // write it.
            return "Send the forms to " + who.address + ".";
        case 5:
            return "Owner: " + name + "; cc: " + who.address + ", " + sharedMailbox();
        default:
            return "mailto:" + who.address;
    }
}

// Holds "@" and dots in four shapes: a handle with no local part, a version with a spaced "@"
// before an IP, a path with "@" before a dotted segment, and host names with no dot.
std::string TextMaker::lookalikeLine() {
    switch (random_.below(4)) {
        case 0:
            return "Follow @example.news and @" + lower(random_.pick(kLastNames)) + ".team";
        case 1:
            return "Build v" + std::to_string(random_.between(1, 9)) + "." +
                   std::to_string(random_.between(0, 20)) + " @ 10.0.0." +
                   std::to_string(random_.between(1, 254));
        case 2:
            return "Files on //server@" + lower(random_.pick(kLastNames)) + "/share.docs";
        default:
            return "user@localhost and admin@host are placeholders.";
    }
}

std::string TextMaker::plantedAddress(std::string_view place) {
    // The list is built once, at the first call.
    static const Words kTopLevels = {"com", "org", "net"};
    const std::string first = lower(random_.pick(kFirstNames));
    const std::string last = lower(random_.pick(kLastNames));
    const std::string local = random_.chance(50) ? first + "." + last : first.substr(0, 1) + last;
    return local + "@" + std::string(place) + ".example." + random_.pick(kTopLevels);
}

}  // namespace quorvane::bench
