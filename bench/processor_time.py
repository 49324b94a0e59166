"""The processor time of a process, for the scripts that measure the program itself."""
import os


def processor_seconds(pid):
    """The time the threads of a process have run, from the scheduler's counts."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9
