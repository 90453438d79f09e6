// The moves of the monkey's hand, and where it aims them.
#include "main/monkey/monkey_hand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "main/driver/driver.h"
#include "platform/core/node.h"
#include "platform/engine.h"
#include "platform/services/random.h"

namespace glimmora {

namespace {

using nlohmann::json;

// How often a point is aimed at a random spot rather than at something shown.
constexpr double kBlindShare = 0.2;
// Aim weights: buttons and the nodes a layer names are what a player goes for.
// So is what moves or pulses (the main screen's play button is a plain sprite that pulses).
constexpr double kButtonWeight = 6, kNamedWeight = 6, kMovingWeight = 4, kSkeletonWeight = 2;
constexpr double kPlainWeight = 1;
constexpr double kBackdropWeight = 0.3;  // nodes covering half the screen or more
constexpr int kSecondFingers = 3;        // ids 1 to 3 for the other finger
// How often a drag, or the holding finger of two, is one a child makes in the hall.
constexpr double kChildsShare = 0.6;
constexpr double kRewardShare = 0.5;  // how often a tap goes for a reward the hall shows
constexpr double kPauseShare = 0.3;   // how often a second finger's button is the pause

std::string fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The fields of the layers that hold whole numbers, by the numbers: the node ids they name
// among them (a count or a flag that happens to equal an id only adds a little aim at that
// node). The first field to name an id keeps it.
void collectNumbers(const json& j, const std::string& field, std::map<int64_t, std::string>& out) {
    if (j.is_number_integer()) {
        out.emplace(j.get<int64_t>(), field);
    } else if (j.is_object()) {
        for (const auto& [key, item] : j.items())
            collectNumbers(item, field.empty() ? key : field, out);
    } else if (j.is_array()) {
        for (const json& item : j) collectNumbers(item, field, out);
    }
}

bool imageNamed(const json& node, std::initializer_list<const char*> words) {
    const auto texture = node.find("texture");
    if (texture == node.end() || !texture->is_string()) return false;
    const std::string name = texture->get<std::string>();
    for (const char* word : words)
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Sprites that the game handles as buttons itself (the rooms' skip and done, a customer's
// collect icon, the main screen's play, the result's replay) have images named so.
bool looksLikeAButton(const json& node) {
    return imageNamed(node, {"btn", "Btn", "Button", "Done", "play"});
}

eng::Rect boxOf(const json& node) {
    const auto found = node.find("bbox");
    if (found == node.end() || !found->is_array() || found->size() != 4) return {};
    const json& b = *found;
    for (const json& v : b)
        if (!v.is_number()) return {};
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

// The part of a box on the screen; empty when none.
eng::Rect onScreen(const eng::Rect& r, const eng::Rect& screen) {
    const float x0 = std::max(r.minX(), screen.minX()), y0 = std::max(r.minY(), screen.minY());
    const float x1 = std::min(r.maxX(), screen.maxX()), y1 = std::min(r.maxY(), screen.maxY());
    if (!(x1 > x0 && y1 > y0)) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

MonkeyHand::MonkeyHand(Driver& driver, eng::Random& random,
                       std::function<void(const std::string&)> send, std::function<void()> frame)
    : driver_(driver), random_(random), send_(std::move(send)), frame_(std::move(frame)) {}

const std::vector<MonkeyHand::Move>& MonkeyHand::moves() {
    static const std::vector<Move> table = {
        {"tap", 30, &MonkeyHand::tap},
        {"drag", 25, &MonkeyHand::drag},
        {"wander", 10, &MonkeyHand::wander},
        {"two-fingers", 6, &MonkeyHand::twoFingers},
        {"back", 1, &MonkeyHand::back},
        {"tilt", 6, &MonkeyHand::tilt},
        {"background", 2, &MonkeyHand::lifecycle},
        {"surface", 1, &MonkeyHand::surface},
        {"java", 3, &MonkeyHand::java},
        {"idle", 8, &MonkeyHand::idle},
        {"screenshot", 1, &MonkeyHand::screenshot},
    };
    return table;
}

std::string MonkeyHand::playOne() {
    look();
    double total = 0;
    for (const Move& m : moves()) total += m.weight;
    double pick = random_.uniformReal() * total;
    const Move* chosen = &moves().back();
    for (const Move& m : moves()) {
        if (pick < m.weight) {
            chosen = &m;
            break;
        }
        pick -= m.weight;
    }
    (this->*chosen->play)();
    // The hand rests a moment between moves.
    frames(between(0, 40));
    return chosen->name;
}

void MonkeyHand::letGo() {
    if (background_) {
        send_("foreground");
        background_ = false;
    }
    const std::vector<int> fingers = down_;
    const eng::Rect screen = this->screen();
    for (int finger : fingers) touch("up", {screen.midX(), screen.midY()}, finger);
    frames(1);
}

void MonkeyHand::look() {
    targets_.clear();
    totalWeight_ = 0;
    const json state = driver_.state();
    std::map<int64_t, std::string> named;
    layers_.clear();
    for (const auto& [name, fields] : state["layers"].items()) {
        layers_.push_back(name);
        collectNumbers(fields, "", named);
    }
    // The tree on stage, parents first; a transition's two scenes are its fields.
    const eng::Rect screen = this->screen();
    std::vector<const json*> todo = {&state["tree"]};
    while (!todo.empty()) {
        const json& node = *todo.back();
        todo.pop_back();
        if (!node.is_object()) continue;
        for (const char* key : {"children", "incoming", "outgoing"}) {
            auto it = node.find(key);
            if (it == node.end()) continue;
            if (it->is_array()) {
                for (const json& child : *it) todo.push_back(&child);
            } else {
                todo.push_back(&*it);
            }
        }
        if (node.value("shown", false) != true) continue;
        const eng::Rect box = onScreen(boxOf(node), screen);
        if (box.size.width < 1 || box.size.height < 1) continue;
        const std::string cls = node.value("class", "");
        const bool button = (cls.rfind("MenuItem", 0) == 0 && node.value("enabled", true)) ||
                            looksLikeAButton(node);
        const auto field =
            node.contains("id") ? named.find(node["id"].get<int64_t>()) : named.end();
        const bool isNamed = field != named.end();
        double weight = kPlainWeight;
        if (button)
            weight = kButtonWeight;
        else if (isNamed)
            weight = kNamedWeight;
        else if (node.value("actions", 0) > 0)
            weight = kMovingWeight;
        else if (cls == "Skeleton")
            weight = kSkeletonWeight;
        if (box.size.width * box.size.height >= screen.size.width * screen.size.height / 2)
            weight = std::min(weight, kBackdropWeight);
        targets_.push_back({box, weight, button, imageNamed(node, {"pause", "Pause"}),
                            isNamed ? field->second : std::string()});
        totalWeight_ += weight;
    }
}

int MonkeyHand::between(int lo, int hi) {
    return random_.uniformInt(lo, hi);
}

eng::Rect MonkeyHand::screen() const {
    const eng::Size space = driver_.engine().director().getWinSize();
    return {0, 0, space.width, space.height};
}

eng::Vec2 MonkeyHand::anywhere() {
    const eng::Size space = screen().size;
    return {static_cast<float>(random_.uniformReal() * space.width),
            static_cast<float>(random_.uniformReal() * space.height)};
}

eng::Vec2 MonkeyHand::pointOn(const Target& t) {
    return {t.box.minX() + static_cast<float>(random_.uniformReal()) * t.box.size.width,
            t.box.minY() + static_cast<float>(random_.uniformReal()) * t.box.size.height};
}

eng::Vec2 MonkeyHand::somewhere() {
    if (targets_.empty() || random_.uniformReal() < kBlindShare) return anywhere();
    double pick = random_.uniformReal() * totalWeight_;
    for (const Target& t : targets_) {
        if (pick < t.weight) return pointOn(t);
        pick -= t.weight;
    }
    return pointOn(targets_.back());
}

// A button for a second finger, now and then the pause (the hall's "Levelpause.png"); where
// there is none, anything.
eng::Vec2 MonkeyHand::aButton() {
    std::vector<const Target*> buttons, pauses;
    for (const Target& t : targets_) {
        if (t.button) buttons.push_back(&t);
        if (t.pause) pauses.push_back(&t);
    }
    if (!pauses.empty() && random_.uniformReal() < kPauseShare) buttons = pauses;
    if (buttons.empty()) return somewhere();
    return pointOn(*buttons[static_cast<size_t>(between(0, int(buttons.size()) - 1))]);
}

// A node of a field picked at random (each field alike, however many nodes it names).
eng::Vec2 MonkeyHand::somethingNamed() {
    std::map<std::string, std::vector<const Target*>> byField;
    for (const Target& t : targets_)
        if (!t.field.empty()) byField[t.field].push_back(&t);
    if (byField.empty()) return somewhere();
    auto it = byField.begin();
    std::advance(it, between(0, int(byField.size()) - 1));
    const std::vector<const Target*>& list = it->second;
    return pointOn(*list[static_cast<size_t>(between(0, int(list.size()) - 1))]);
}

void MonkeyHand::frames(int n) {
    for (int i = 0; i < n; ++i) frame_();
}

void MonkeyHand::touch(const char* phase, eng::Vec2 p, int finger) {
    send_(std::string(phase) + " " + fixed(p.x) + " " + fixed(p.y) + " " + std::to_string(finger));
    const auto it = std::find(down_.begin(), down_.end(), finger);
    if (std::string(phase) == "down" && it == down_.end()) down_.push_back(finger);
    if (std::string(phase) == "up" && it != down_.end()) down_.erase(it);
}

// Moves a finger from `at` to `to` in `steps` frames, one move per frame.
void MonkeyHand::slide(eng::Vec2& at, eng::Vec2 to, int steps, int finger) {
    const eng::Vec2 from = at;
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        at = {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        touch("move", at, finger);
        frame_();
    }
}

void MonkeyHand::tap() {
    // In the hall a child taps the rewards shown now and then.
    std::optional<eng::Vec2> reward;
    if (random_.uniformReal() < kRewardShare)
        reward = hallAim_.reward(driver_.engine().director(), random_);
    const eng::Vec2 p = reward ? *reward : somewhere();
    touch("down", p, 0);
    frames(between(1, 6));
    touch("up", p, 0);
    frame_();
}

void MonkeyHand::drag() {
    // Most drags take something shown onto something else, most of them where a child drags
    // in the hall (a customer onto a free station, a tool onto a seated customer) when the
    // hall offers one; the rest a node a layer names onto another, or anything anywhere.
    eng::Vec2 at, to;
    const double pick = random_.uniformReal();
    std::optional<ChildsDrag> childs;
    if (pick < kChildsShare) childs = hallAim_.drag(driver_.engine().director(), random_);
    if (childs) {
        at = childs->from;
        to = childs->to;
    } else if (pick < (1 + kChildsShare) / 2) {
        at = somethingNamed();
        to = somethingNamed();
    } else {
        at = somewhere();
        to = somewhere();
    }
    touch("down", at, 0);
    frame_();
    slide(at, to, between(3, 60), 0);
    touch("up", at, 0);
    frame_();
}

void MonkeyHand::wander() {
    eng::Vec2 at = somewhere();
    touch("down", at, 0);
    frame_();
    for (int leg = between(2, 6); leg > 0; --leg) {
        const double pick = random_.uniformReal();
        const eng::Vec2 to = pick < 0.4 ? somewhere() : pick < 0.7 ? somethingNamed() : anywhere();
        slide(at, to, between(2, 30), 0);
        if (random_.uniformReal() < 0.3) frames(between(1, 30));  // holds still a while
    }
    touch("up", at, 0);
    frame_();
}

void MonkeyHand::twoFingers() {
    // One finger holds (a tool, a customer; in the hall often on a child's drag) while the
    // other taps a button (the pause) or drags; they lift in either order.
    const int other = between(1, kSecondFingers);
    std::optional<ChildsDrag> childs;
    if (random_.uniformReal() < kChildsShare)
        childs = hallAim_.drag(driver_.engine().director(), random_);
    eng::Vec2 first = childs                        ? childs->from
                      : random_.uniformReal() < 0.5 ? somethingNamed()
                                                    : somewhere();
    touch("down", first, 0);
    frames(between(1, 10));
    if (random_.uniformReal() < 0.5) {
        const eng::Vec2 p = aButton();
        touch("down", p, other);
        frames(between(1, 4));
        touch("up", p, other);
        frame_();
        slide(first, childs ? childs->to : somewhere(), between(1, 20), 0);
    } else {
        eng::Vec2 second = somewhere();
        touch("down", second, other);
        frame_();
        const eng::Vec2 to1 = childs ? childs->to : somewhere(), to2 = somewhere();
        for (int steps = between(2, 30), i = 1; i <= steps; ++i) {
            const float f = 1.f / static_cast<float>(steps - i + 1);
            first = {first.x + (to1.x - first.x) * f, first.y + (to1.y - first.y) * f};
            second = {second.x + (to2.x - second.x) * f, second.y + (to2.y - second.y) * f};
            touch("move", first, 0);
            touch("move", second, other);
            frame_();
        }
        const bool firstUpFirst = random_.uniformReal() < 0.5;
        touch("up", firstUpFirst ? first : second, firstUpFirst ? 0 : other);
        frames(between(0, 5));
        touch("up", firstUpFirst ? second : first, firstUpFirst ? other : 0);
    }
    if (!down_.empty()) touch("up", first, 0);
    frame_();
}

void MonkeyHand::back() {
    for (int presses = between(1, 2); presses > 0; --presses) send_("back");
    frame_();
}

void MonkeyHand::tilt() {
    // A phone turned about for a while: samples drift, one per frame.
    double x = random_.uniformReal() * 2.4 - 1.2, y = random_.uniformReal() * 2 - 1;
    const double drift = random_.uniformReal() * 0.1;
    for (int n = between(10, 90); n > 0; --n) {
        x = std::clamp(x + (random_.uniformReal() - 0.5) * drift, -1.5, 1.5);
        y = std::clamp(y + (random_.uniformReal() - 0.5) * drift, -1.5, 1.5);
        const double z = -std::sqrt(std::max(0.0, 1 - std::min(1.0, x * x + y * y)));
        send_("tilt " + fixed(x) + " " + fixed(y) + " " + fixed(z));
        frame_();
    }
}

void MonkeyHand::lifecycle() {
    send_("background");
    background_ = true;
    // Time stands still in the background; a touch may come in meanwhile, or the surface may
    // be re-created on the way back, as phones do.
    frames(between(0, 20));
    if (random_.uniformReal() < 0.3) {
        const eng::Vec2 p = somewhere();
        touch("down", p, 0);
        touch("up", p, 0);
    }
    if (random_.uniformReal() < 0.4) send_("surface-recreated");
    send_("foreground");
    background_ = false;
    frame_();
}

void MonkeyHand::surface() {
    send_("surface-recreated");
    frame_();
}

void MonkeyHand::java() {
    static const char* const kScaleTexts[] = {"84",  "0",    "50",          "100", "-7",
                                              "abc", "\"\"", "99999999999", "1e9", "84.5"};
    switch (between(0, 3)) {
        case 0:
            send_(std::string("java ScaleMyView ") +
                  kScaleTexts[between(0, int(std::size(kScaleTexts)) - 1)]);
            break;
        case 1:
            send_("java isAdColonyAdAvailable");
            break;
        case 2:
            send_("java AdColonyVideoShown");
            break;
        default:
            send_("java saveShareCallback");
            break;
    }
    frame_();
}

void MonkeyHand::idle() {
    // Customers lose patience, timers run out, levels end.
    frames(between(60, 600));
}

void MonkeyHand::screenshot() {
    // Headless runs draw only for screenshots: this draws the scene as it is now.
    send_("screenshot monkey.png");
    frame_();
}

}  // namespace glimmora
