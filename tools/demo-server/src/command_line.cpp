/*
 * Turns the arguments after the program name into a CommandLine or an error message.
 * parseCommandLine takes the command from the first argument, gets that command's option table
 * from optionsFor, and walks the remaining arguments once. A table entry checks its value and
 * writes it into the CommandLine inside Parser; a refusal leaves its text in Parser::error. Rules
 * that span several arguments are checked after the walk, since options may come in any order. On
 * failure the caller gets no CommandLine, so values applied before the error are dropped with it.
 */
#include "command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace demo {

namespace {

// The whole text must be the number: from_chars skips no leading blanks, takes no plus sign and
// reports overflow, and the comparison with end refuses trailing text. "70x" is refused, yet out
// already holds 70 by then, so callers must not use out after false.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

// Port 0 passes; bindRole takes it as a request for a free port chosen by the system.
bool parsePort(const std::string& text, int& port) {
    return parseNumber(text, port) && port >= 0 && port <= 65535;
}

bool parsePath(const std::string& text) {
    return !text.empty() && text.front() == '/';
}

// Holds a reference to the arguments, so they must outlive the parser. The index at names the
// argument being read and moves one further when an option takes the next argument as its value.
struct Parser {
    const std::vector<std::string>& args;
    size_t at = 0;
    CommandLine cl;
    std::string error;

    // Returns false so that a handler can write "check || p.fail(...)" as its result.
    bool fail(const std::string& message) {
        error = message;
        return false;
    }
};

// Option name -> (takes a value, applies it); returns false with Parser::error set on a bad value.
using Apply = std::function<bool(Parser&, const std::string&)>;

// The table holds just the options of the given command, so one that belongs to another command is
// reported as unknown: "approve CODE --seed 1" fails on --seed. The handlers capture nothing and
// reach the result through the Parser argument, which lets the table outlive this call.
std::map<std::string, Apply> optionsFor(Command command) {
    std::map<std::string, Apply> o;
    auto dataOptions = [&] {
        o["--seed"] = [](Parser& p, const std::string& v) {
            return parseNumber(v, p.cl.server.seed) || p.fail("--seed needs a non-negative integer");
        };
        o["--scale"] = [](Parser& p, const std::string& v) {
            const auto scale = parseScale(v);
            if (!scale) {
                return p.fail("--scale is small, large or huge");
            }
            p.cl.server.scale = *scale;
            return true;
        };
        o["--today"] = [](Parser& p, const std::string& v) {
            p.cl.today = parseDate(v);
            return p.cl.today.has_value() || p.fail("--today needs a date YYYY-MM-DD");
        };
    };
    switch (command) {
        case Command::serve:
            dataOptions();
            o["--api-port"] = [](Parser& p, const std::string& v) {
                return parsePort(v, p.cl.server.apiPort) || p.fail("--api-port needs a port number");
            };
            o["--pairing-port"] = [](Parser& p, const std::string& v) {
                return parsePort(v, p.cl.server.pairingPort) || p.fail("--pairing-port needs a port number");
            };
            o["--bind"] = [](Parser& p, const std::string& v) {
                p.cl.server.bind = v;
                return !v.empty() || p.fail("--bind needs an address");
            };
            o["--auto-approve"] = [](Parser& p, const std::string& v) {
                double seconds = 0;
                // The negated comparison also refuses NaN, which from_chars accepts as text and
                // which would pass a plain "seconds < 0" test. Infinity falls to the upper limit.
                // Fractions are kept to the millisecond: 1.5 becomes 1500.
                if (!parseNumber(v, seconds) || !(seconds >= 0) || seconds > 86400) {
                    return p.fail("--auto-approve needs a number of seconds");
                }
                p.cl.server.autoApprove = std::chrono::milliseconds(std::llround(seconds * 1000));
                return true;
            };
            o["--pairing-ttl"] = [](Parser& p, const std::string& v) {
                int64_t seconds = 0;
                if (!parseNumber(v, seconds) || seconds < 1 || seconds > 86400) {
                    return p.fail("--pairing-ttl needs a number of seconds from 1 to 86400");
                }
                p.cl.server.pairingTtl = std::chrono::seconds(seconds);
                return true;
            };
            o["--state-file"] = [](Parser& p, const std::string& v) {
                p.cl.stateFile = v;
                return !v.empty() || p.fail("--state-file needs a path");
            };
            // An empty function marks an option without a value. The parsing loop sets inMemory
            // for such an entry, so a second flag would need a way to tell the two apart there.
            o["--in-memory"] = nullptr;
            o["--latency"] = [](Parser& p, const std::string& v) {
                int64_t ms = 0;
                if (!parseNumber(v, ms) || ms < 0) {
                    return p.fail("--latency needs milliseconds");
                }
                p.cl.server.faults.latency = std::chrono::milliseconds(ms);
                return true;
            };
            o["--bandwidth"] = [](Parser& p, const std::string& v) {
                int64_t mbit = 0;
                // withFaults reads a bandwidth of 0 as no pacing, so 0 is not accepted as a very
                // slow line.
                if (!parseNumber(v, mbit) || mbit < 1) {
                    return p.fail("--bandwidth needs megabits a second, 1 or more");
                }
                p.cl.server.faults.bandwidthMbit = mbit;
                return true;
            };
            o["--fail"] = [](Parser& p, const std::string& v) {
                // Splits at the last '=', so the path may contain one: "/a=b=500" gives the path
                // "/a=b" and the status 500. The npos test has to come first, because eq + 1 would
                // wrap round to 0 without an '='.
                const size_t eq = v.rfind('=');
                ForcedStatus f;
                if (eq == std::string::npos || !parsePath(v.substr(0, eq)) ||
                    !parseNumber(v.substr(eq + 1), f.status) || f.status < 100 || f.status > 599) {
                    return p.fail("--fail needs PATH=STATUS, for example /results/monthly-breakdown=500");
                }
                f.path = v.substr(0, eq);
                p.cl.server.faults.fail.push_back(f);
                return true;
            };
            o["--malformed"] = [](Parser& p, const std::string& v) {
                // The value is stored before it is checked; that does no harm because a refusal
                // discards the whole command line.
                p.cl.server.faults.malformed.push_back(v);
                return parsePath(v) || p.fail("--malformed needs a path starting with /");
            };
            o["--cut"] = [](Parser& p, const std::string& v) {
                p.cl.server.faults.cut.push_back(v);
                return parsePath(v) || p.fail("--cut needs a path starting with /");
            };
            break;
        case Command::approve:
        case Command::reject:
            o["--pairing-port"] = [](Parser& p, const std::string& v) {
                return parsePort(v, p.cl.server.pairingPort) || p.fail("--pairing-port needs a port number");
            };
            break;
        case Command::dump:
            dataOptions();
            o["--year"] = [](Parser& p, const std::string& v) {
                // A year of 0 passes here but counts as not given in the final check.
                return parseNumber(v, p.cl.dumpYear) || p.fail("--year needs a year");
            };
            o["--month"] = [](Parser& p, const std::string& v) {
                return (parseNumber(v, p.cl.dumpMonth) && p.cl.dumpMonth >= 1 && p.cl.dumpMonth <= 12) ||
                       p.fail("--month needs a month from 1 to 12");
            };
            break;
        case Command::help:
            break;
    }
    return o;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    Parser p{args, 0, {}, {}};
    std::vector<std::string> positional;
    if (!args.empty()) {
        const std::string& first = args.front();
        // A command word counts in first place only. In "--seed 1 dump" the command stays serve,
        // and dump is later refused as an unexpected argument.
        if (first == "approve" || first == "reject" || first == "dump") {
            p.cl.command = first == "approve"  ? Command::approve
                           : first == "reject" ? Command::reject
                                               : Command::dump;
            p.at = 1;
        }
    }
    const auto options = optionsFor(p.cl.command);
    for (; p.at < args.size(); ++p.at) {
        std::string arg = args[p.at];
        // Help ends the walk at once and skips the final checks, but an error in an earlier
        // argument is reported first. As the value of an option, as in "--bind --help", the text
        // is not seen here.
        if (arg == "--help" || arg == "-h") {
            p.cl.command = Command::help;
            return {p.cl, {}};
        }
        // A single dash does not make an option: "-x" is collected as a positional argument.
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        std::optional<std::string> value;
        // Splits at the first '=', unlike the --fail handler. "--fail=/results/x=500" thus hands
        // over "/results/x=500", which the handler splits again. "--bind=" gives an empty value
        // that is present, so the next argument is not consumed.
        if (const size_t eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const auto it = options.find(arg);
        if (it == options.end()) {
            return {std::nullopt, "unknown option " + arg};
        }
        if (!it->second) {  // a flag
            if (value) {
                return {std::nullopt, arg + " takes no value"};
            }
            p.cl.inMemory = true;
            continue;
        }
        if (!value) {
            if (p.at + 1 >= args.size()) {
                return {std::nullopt, arg + " needs a value"};
            }
            // The next argument is taken whatever it looks like, so "--seed --scale" passes
            // "--scale" to the seed handler, which refuses it.
            value = args[++p.at];
        }
        // A repeated option runs its handler again: a single value is overwritten by the last one,
        // while --fail, --malformed and --cut add to their lists.
        if (!it->second(p, *value)) {
            return {std::nullopt, p.error};
        }
    }

    switch (p.cl.command) {
        case Command::serve:
            if (!positional.empty()) {
                return {std::nullopt, "unexpected argument " + positional.front()};
            }
            if (p.cl.inMemory && p.cl.stateFile) {
                return {std::nullopt, "--state-file and --in-memory exclude each other"};
            }
            break;
        case Command::approve:
        case Command::reject:
            if (positional.size() != 1) {
                return {std::nullopt, "approve and reject need one CODE"};
            }
            p.cl.code = positional.front();
            break;
        case Command::dump: {
            if (positional.size() != 1) {
                return {std::nullopt, "dump needs consumption, machine-type or operator"};
            }
            const auto kind = parseBreakdown(positional.front());
            if (!kind) {
                return {std::nullopt, "dump needs consumption, machine-type or operator"};
            }
            p.cl.dumpKind = *kind;
            // Both fields start at 0, which stands for not given. The --month handler refuses 0,
            // so a zero month here means the option was absent.
            if (p.cl.dumpYear == 0 || p.cl.dumpMonth == 0) {
                return {std::nullopt, "dump needs --year and --month"};
            }
            break;
        }
        case Command::help:
            break;
    }
    return {p.cl, {}};
}

// This text is kept by hand: a change to the tables in optionsFor or to a default has to be
// repeated here.
std::string usageText() {
    return R"(Usage:
  pellmore-demo-server [--api-port 7005] [--pairing-port 7001] [--bind ADDRESS] [--seed N]
                       [--scale small|large|huge] [--auto-approve SECONDS] [--state-file PATH | --in-memory]
                       [--latency MS] [--bandwidth MBIT] [--fail PATH=STATUS] [--malformed PATH]
                       [--cut PATH]
                       [--pairing-ttl SECONDS] [--today YYYY-MM-DD]
  pellmore-demo-server approve CODE [--pairing-port 7001]
  pellmore-demo-server reject CODE [--pairing-port 7001]
  pellmore-demo-server dump consumption|machine-type|operator --year Y --month M [--seed N] [--scale …]

A stand-in back office (http://localhost:7005/api) and pairing server (http://127.0.0.1:7001) with a
deterministic demo company. Pending pairing codes can be approved with the approve command, on the
admin page http://127.0.0.1:7001/admin, or automatically with --auto-approve.

  --bind ADDRESS        listen on ADDRESS only (default: 127.0.0.1 and ::1)
  --state-file PATH     where issued API keys are kept (default:
                        $XDG_STATE_HOME/pellmore-demo-server/state.json or ~/.local/state/…)
  --in-memory           keep issued keys in memory only
  --latency MS          delay every answer
  --bandwidth MBIT      send answers no faster than a line of MBIT megabits a second
  --fail PATH=STATUS    answer STATUS with an error body on PATH (repeatable)
  --malformed PATH      answer PATH with a body that is not valid JSON (repeatable)
  --cut PATH            close the connection halfway through PATH's body (repeatable)
                        PATH is the path without query; "*" matches anything; the "/api" prefix of
                        the back office may be left out: --fail /results/monthly-breakdown=500
  --pairing-ttl SECONDS how long a pairing code stays valid (default 300)
  --today YYYY-MM-DD    end the data history at this date instead of today
)";
}

}  // namespace demo
