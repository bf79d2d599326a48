// Kills this process at the n-th write it makes to its files, before that write happens: a
// pwrite, a write to a regular file, an fsync or fdatasync, or a rename. Run an operation in a
// forked child once for every n, from the first write to the last, and every state a kill can
// leave behind has been seen, however fast the operation is (a kill at a random moment mostly
// falls between operations, not inside them).
//
// The calls are counted by functions of this test program that stand in front of the C
// library's (the database library and the program resolve them here), so only a test program
// that uses these functions counts anything, and only once armed.
#pragma once

#include <functional>
#include <string>

namespace writekill {

// From now on, the n-th write (1 = the next one) kills the process; 0 only counts.
void Arm(long n);
// Writes seen since Arm.
long Seen();
void Disarm();

struct Round {
  long killedAt;       // the write the child was killed at; 0 when it ran to its end
  std::string state;   // what check() said afterwards
};

// For n = 1, 2, ...: prepare() in this process (the old state), then in a forked child
// operate(arm) where the operation calls arm() right before its writes begin, and the child is
// killed at its n-th write; then check() here says what is stored ("old" or "new" pass, any
// other text fails the round). Ends with the first child that finishes its operation, whose
// state must be "new". Returns how many writes the whole operation makes.
// Runs body in a forked child of its own (a fresh process for the program) and returns what
// it says; a child that fails, crashes or says nothing gives a text that says so.
std::string Ask(const std::function<std::string()>& body);

long EveryWrite(const std::function<void()>& prepare,
                const std::function<void(const std::function<void()>& arm)>& operate,
                const std::function<std::string()>& check, long limit = 2000);

// EveryWrite for an operation whose two states are told by what it stores: print() (in a
// fresh process of its own, see Ask) after prepare() alone is the old state, after the whole
// operation the new one, and every kill must leave one of the two.
long EveryWriteOldOrNew(const std::function<void()>& prepare,
                        const std::function<void(const std::function<void()>& arm)>& operate,
                        const std::function<std::string()>& print);

}  // namespace writekill
