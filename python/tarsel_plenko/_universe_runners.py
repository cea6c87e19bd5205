"""Where a universe index's shards live and how the owner talks to them:
in this process (each call runs on the engine's worker pool), or on a Dask
cluster (each shard a future kept on a worker; calls are tasks sent to it).

Both give the same answers: every shard call is deterministic, and the
owner merges the answers in the order of the shards."""

from __future__ import annotations

import uuid
from typing import Any

from . import _universe_shard as tasks
from ._universe_shard import Shard


class ShardLost(RuntimeError):
    """A shard could not be reached or rebuilt."""


class LocalShards:
    """Shards held in this process."""

    distributed = False

    def __init__(self, shards: list[Shard]) -> None:
        self.shards = shards

    def __len__(self) -> int:
        return len(self.shards)

    def call(self, method: str, *args: Any, only: list[int] | None = None) -> list[Any]:
        """shard.method(*args) on every shard (or those in `only`), in order."""
        picked = range(len(self.shards)) if only is None else only
        return [getattr(self.shards[i], method)(*args) for i in picked]

    def call_each(self, method: str, args: list[tuple[Any, ...]], only: list[int]) -> list[Any]:
        return [getattr(self.shards[i], method)(*a) for i, a in zip(only, args)]

    def change_each(self, method: str, args: list[tuple[Any, ...]], only: list[int]) -> None:
        for i, a in zip(only, args):
            getattr(self.shards[i], method)(*a)

    def change(self, method: str, *args: Any) -> None:
        for s in self.shards:
            getattr(s, method)(*args)

    def add(self, shard: Shard) -> int:
        self.shards.append(shard)
        return len(self.shards) - 1

    def release(self) -> None:
        self.shards = []


class DaskShards:
    """Shards kept on the workers of a Dask cluster, as futures."""

    distributed = True

    def __init__(self, client: Any, futures: list[Any], labels: list[str], retries: int) -> None:
        self.client = client
        self.futures = futures
        self.labels = labels  # "shard 3 (AAPL .. MSFT)", for messages
        self.retries = retries

    def __len__(self) -> int:
        return len(self.futures)

    def _gather(self, futures: list[Any], picked: list[int]) -> list[Any]:
        try:
            return self.client.gather(futures)
        except Exception as e:  # noqa: BLE001 - which shard, then the cause
            failed = [i for i, f in zip(picked, futures) if f.status in ("error", "lost", "cancelled")]
            which = ", ".join(self.labels[i] for i in failed) or ", ".join(self.labels[i] for i in picked)
            raise ShardLost(f"{which} could not be reached or rebuilt: {type(e).__name__}: {e}") from e

    def call(self, method: str, *args: Any, only: list[int] | None = None) -> list[Any]:
        picked = list(range(len(self.futures))) if only is None else only
        futures = [self.client.submit(tasks.call, self.futures[i], method, *args, pure=False, retries=self.retries)
                   for i in picked]
        return self._gather(futures, picked)

    def call_each(self, method: str, args: list[tuple[Any, ...]], only: list[int]) -> list[Any]:
        futures = [self.client.submit(tasks.call, self.futures[i], method, *a, pure=False, retries=self.retries)
                   for i, a in zip(only, args)]
        return self._gather(futures, only)

    def wait(self, futures: dict[int, Any]) -> None:
        """Until every future is done, its value left on its worker; raises
        naming the shards that failed."""
        from distributed import wait

        wait(list(futures.values()))
        failed = [i for i, f in futures.items() if f.status != "finished"]
        if failed:
            cause = futures[failed[0]].exception()
            which = ", ".join(self.labels[i] for i in failed)
            raise ShardLost(f"{which} could not be built or reached: {type(cause).__name__}: {cause}") from cause

    def _replace(self, new: dict[int, Any]) -> None:
        # The new futures must exist before the old ones are let go.
        try:
            self.wait(new)
        except ShardLost:
            self.client.cancel(list(new.values()))
            raise
        for i, f in new.items():
            self.futures[i] = f

    def change_each(self, method: str, args: list[tuple[Any, ...]], only: list[int]) -> None:
        self._replace({i: self.client.submit(tasks.change, self.futures[i], method, *a, pure=False,
                                             retries=self.retries, key=f"tarsel-universe-{method}-{uuid.uuid4().hex}")
                       for i, a in zip(only, args)})

    def change(self, method: str, *args: Any) -> None:
        self.change_each(method, [args] * len(self.futures), list(range(len(self.futures))))

    def release(self) -> None:
        if self.futures:
            self.client.cancel(self.futures)
        self.futures = []
