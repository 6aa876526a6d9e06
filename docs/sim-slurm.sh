#!/usr/bin/env bash
# A Slurm array of simulator shards: one task per shard, merged by a dependent job.
#   sbatch --array=0-15 docs/sim-slurm.sh
#   sbatch --dependency=afterok:<array job id> --wrap \
#     'hoopdrop sim-merge runs/casual/shard-* --out runs/casual/all'
#SBATCH --job-name=hoopdrop-sim
#SBATCH --cpus-per-task=8
#SBATCH --time=02:00:00
#SBATCH --output=runs/casual/slurm-%A_%a.out
set -euo pipefail

shards=${SLURM_ARRAY_TASK_COUNT:?run as an array job (sbatch --array=0-N)}
shard=${SLURM_ARRAY_TASK_ID:?run as an array job}
hoopdrop sim --players 20000 --days 7 --policy casual --seed 1 --start-time 1700049600 \
  --shard "${shard}/${shards}" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --out "runs/casual/shard-${shard}"
