// Runs qarnctl as a script runs it: its own process, an argument vector,
// the current folder, standard output and error caught.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char **environ;

struct CtlResult {
  int status = -1;  // exit status; -1 when it did not end normally
  std::string out, err;
};

// Starts `words` (the program first) with our environment and `env`'s
// NAME=VALUE entries, its files as `actions` sets them. 0 when it could not
// be started.
inline pid_t SpawnWithActions(std::vector<std::string> words, const std::vector<std::string> &env,
                              const posix_spawn_file_actions_t &actions) {
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> envWords;
  for (char **e = environ; *e; ++e) envWords.emplace_back(*e);
  envWords.insert(envWords.end(), env.begin(), env.end());
  std::vector<char *> envp;
  for (std::string &e : envWords) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), envp.data()) == 0 ? pid : 0;
}

inline std::string CtlSlurp(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `program` with `args`; `env` adds NAME=VALUE entries to ours.
inline CtlResult CtlRun(const std::string &program, const std::vector<std::string> &args,
                        const std::vector<std::string> &env = {}) {
  char outDir[] = "/tmp/qarnctl-out-XXXXXX";
  CtlResult r;
  if (!mkdtemp(outDir)) return r;
  std::filesystem::path dir = outDir;
  std::string outName = (dir / "out").string(), errName = (dir / "err").string();

  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = SpawnWithActions(words, env, actions);
  posix_spawn_file_actions_destroy(&actions);
  if (pid != 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = CtlSlurp(outName);
    r.err = CtlSlurp(errName);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return r;
}
